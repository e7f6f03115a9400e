#pragma once

#include <QGroupBox>
#include <QStringList>
#include <QWidget>

// What a screen reader gets of the main window beyond its plain controls. None
// of these draws anything, takes the keyboard focus or takes a mouse event.
namespace ui {

// The page on show as a screen reader reads it, in one object of the main
// window that draws nothing and never takes the keyboard focus: named by its
// caption, described by where the player is, with the caption and the page's
// lines as its text (say all reads them a line at a time). It reports itself
// focused, so that the reader goes to it when told, and speaks each line as a
// unit of its own.
class PageReader : public QWidget {
    Q_OBJECT

public:
    explicit PageReader(QWidget *window);

    // The page on show: its caption, its lines, and where it stands among the pages.
    void setPage(const QString &caption, const QStringList &lines, const QString &where);
    QString caption() const { return m_caption; }
    QString where() const { return m_where; }
    // The caption, then each line, one a line.
    QString text() const;

    // Hands the reader's attention to the page, from source (an object the
    // reader is not on, so that what it is saying stops; the window at start,
    // so that it finishes the window's name first), then its lines.
    void announce(QObject *source);
    // The page again: its caption, then its lines.
    void readAgain();

private:
    void tellLines();

    QString m_caption;
    QStringList m_lines;
    QString m_where;
};

// The map picture as a screen reader reads it: one picture, always shown,
// named after the picture on show. The seven pictures of the map frame come
// and go; a screen reader that saw one of them hidden once may never read it
// again.
class MapPicture : public QWidget {
    Q_OBJECT

public:
    explicit MapPicture(QWidget *parent);

    // The picture on show: its name and its tooltip.
    void follow(const QWidget *picture);
};

// The map frame. To a screen reader it holds the map picture alone, not the
// seven pictures it stacks.
class MapFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit MapFrame(QWidget *parent);

    MapPicture *picture() const { return m_picture; }
    void setPicture(MapPicture *picture) { m_picture = picture; }

private:
    MapPicture *m_picture = nullptr;
};

// Lets Qt make the interfaces of the classes above; before any of them exists.
void installReaderInterfaces();

} // namespace ui
