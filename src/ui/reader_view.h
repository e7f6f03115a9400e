#pragma once

#include <QGroupBox>
#include <QTimer>
#include <QWidget>

// What a screen reader gets of the main window beyond its plain controls. None
// of these draws anything, takes the keyboard focus or takes a mouse event.
namespace ui {

// Tells a screen reader of a new page without a key: a notification, shown
// for a moment with the page's words as its name, then hidden again so that
// it stays out of a review of the window.
class PageAnnouncer : public QWidget {
    Q_OBJECT

public:
    explicit PageAnnouncer(QWidget *parent);

    void announce(const QString &words);
    // How long each announcement stays up.
    static constexpr int kShownMs = 1000;

private:
    QTimer m_hide;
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
