/*
 * Presents the main window to a screen reader through accessible interfaces of its own for three
 * widget classes. Once readerInterface is installed, Qt's query for one of these widgets builds
 * the matching interface, which asks the widget for its current strings or picture at every call
 * and keeps no copy. PageReader::setPage only stores a page; announce and readAgain are what tell
 * the reader, and both go on to tellLines. So setPage has to come before them, or the reader is
 * told the previous page.
 */
#include "reader_view.h"

#include "qt_workarounds.h"
#include "read_only_text.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ui {

namespace {

// Read-only text with its caret at the start and no selection.
class PageReaderAccessible : public QAccessibleWidget, public ReadOnlyTextInterface {
public:
    explicit PageReaderAccessible(PageReader *reader)
        : QAccessibleWidget(reader, QAccessible::Client) {}

    // The cast matters: the text interface is a second base class, so its pointer differs from
    // this, and a plain this returned as void * would point Qt at the wrong base.
    void *interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name)
            return reader()->caption();
        if (which == QAccessible::Description)
            return reader()->where();
        return QAccessibleWidget::text(which);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // Set by hand, since quietSurface gives the widget Qt::NoFocus and the base class would
        // report it neither focusable nor focused.
        state.focusable = true;
        state.focused = true;
        state.readOnly = true;
        state.multiLine = true;
        return state;
    }

    QString text(int startOffset, int endOffset) const override {
        const QString all = reader()->text();
        // The end is bounded by the start already clamped, so the length is never negative. On a
        // text of 10 characters, (4, 20) gives characters 4 to 9 and (12, 3) gives an empty
        // string.
        startOffset = qBound(0, startOffset, int(all.size()));
        endOffset = qBound(startOffset, endOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(reader()->text().size()); }
    // The widget has no area, so no character has a box and no point meets one.
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }

private:
    PageReader *reader() const { return static_cast<PageReader *>(widget()); }
};

class MapPictureAccessible : public QAccessibleWidget {
public:
    explicit MapPictureAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Graphic) {}
};

class MapFrameAccessible : public QAccessibleWidget {
public:
    explicit MapFrameAccessible(MapFrame *frame)
        : QAccessibleWidget(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name)
            return frame()->title();
        return QAccessibleWidget::text(which);
    }

    // The count, child() and indexOfChild() have to agree: one child at index 0, or none until
    // setPicture has been given a picture.
    int childCount() const override { return frame()->picture() ? 1 : 0; }
    QAccessibleInterface *child(int index) const override {
        if (index != 0 || !frame()->picture())
            return nullptr;
        return QAccessible::queryAccessibleInterface(frame()->picture());
    }
    int indexOfChild(const QAccessibleInterface *child) const override {
        return child && frame()->picture() && child->object() == frame()->picture() ? 0 : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override {
        QAccessibleInterface *picture = child(0);
        return picture && picture->rect().contains(x, y) ? picture : nullptr;
    }

private:
    MapFrame *frame() const { return static_cast<MapFrame *>(widget()); }
};

// Qt asks with the object's own class name, then with each base class's, until an interface comes
// back. Null therefore means "not ours" and lets the search go on.
QAccessibleInterface *readerInterface(const QString &className, QObject *object) {
    if (className == QLatin1String(PageReader::staticMetaObject.className()))
        if (auto *widget = qobject_cast<PageReader *>(object))
            return new PageReaderAccessible(widget);
    if (className == QLatin1String(MapPicture::staticMetaObject.className()))
        if (auto *widget = qobject_cast<MapPicture *>(object))
            return new MapPictureAccessible(widget);
    if (className == QLatin1String(MapFrame::staticMetaObject.className()))
        if (auto *frame = qobject_cast<MapFrame *>(object))
            return new MapFrameAccessible(frame);
    return nullptr;
}

void quietSurface(QWidget *widget) {
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

void installReaderInterfaces() {
    QAccessible::installFactory(readerInterface);
}

PageReader::PageReader(QWidget *window) : QWidget(window) {
    setObjectName("PageReader");
    quietSurface(this);
    // No area, and nothing drawn: shown, it changes nothing on the screen.
    setGeometry(0, 0, 0, 0);
}

void PageReader::setPage(const QString &caption, const QStringList &lines, const QString &where) {
    m_caption = caption;
    m_lines = lines;
    m_where = where;
}

// Blank lines stay in, and each break counts as one character: caption "Map" with lines "a" and
// "b" gives "Map\na\nb", 7 characters.
QString PageReader::text() const {
    return (QStringList(m_caption) + m_lines).join(u'\n');
}

// The move comes first because the lines are spoken only for the object the reader is on. Where
// the event cannot be sent, the lines are not tried.
void PageReader::announce(QObject *source) {
    if (tellActiveDescendant(source, this))
        tellLines();
}

void PageReader::readAgain() {
    if (tellNameChange(this, m_caption))
        tellLines();
}

// Unlike text(), this passes over blank lines.
void PageReader::tellLines() {
    // Each line as a name of its own: the reader speaks every new name of the
    // object it is on as an utterance of its own. Then the bridge's own name
    // change, which carries no name: the reader says nothing of it, and asks
    // the caption again.
    for (const QString &line : m_lines)
        if (!line.trimmed().isEmpty())
            tellNameChange(this, line);
    QAccessibleEvent named(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
}

MapPicture::MapPicture(QWidget *parent) : QWidget(parent) {
    setObjectName("MapPicture");
    quietSurface(this);
}

// Geometry is relative to the parent, so the two widgets must share one. The values are copied
// once: call this again when another picture is shown.
void MapPicture::follow(const QWidget *picture) {
    setGeometry(picture->geometry());
    setAccessibleName(picture->accessibleName());
    setAccessibleDescription(picture->toolTip());
}

MapFrame::MapFrame(QWidget *parent) : QGroupBox(parent) {}

} // namespace ui
