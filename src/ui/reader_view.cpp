/*
 * Gives the window's custom widgets their accessible roles and names. Once the factory is
 * registered, Qt asks it for an interface when one of these widgets is queried: the announcer
 * becomes a notification, the picture a graphic, and the frame a grouping whose only child is the
 * picture. The widgets hold just the words and the geometry; announcing swaps the name between a
 * hide and a show, and following copies both from another widget.
 */
#include "reader_view.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace ui {

namespace {

class AnnouncerAccessible : public QAccessibleWidget {
public:
    explicit AnnouncerAccessible(QWidget *widget)
        : QAccessibleWidget(widget, QAccessible::Notification) {}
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

    // childCount, child and indexOfChild must agree: index 0 is the picture, and until setPicture
    // is called there are no children.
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

// Qt calls this with the object's own class name and then with each base class name until an
// interface comes back, so a null answer passes the object on. The casts give the constructors
// their typed pointers.
QAccessibleInterface *readerInterface(const QString &className, QObject *object) {
    if (className == QLatin1String(PageAnnouncer::staticMetaObject.className()))
        if (auto *widget = qobject_cast<PageAnnouncer *>(object))
            return new AnnouncerAccessible(widget);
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

PageAnnouncer::PageAnnouncer(QWidget *parent) : QWidget(parent) {
    setObjectName("PageAnnouncer");
    quietSurface(this);
    // No area: showing and hiding it repaints nothing.
    setGeometry(0, 0, 0, 0);
    hide();
    m_hide.setSingleShot(true);
    m_hide.setInterval(kShownMs);
    connect(&m_hide, &QTimer::timeout, this, &QWidget::hide);
}

void PageAnnouncer::announce(const QString &words) {
    // A screen reader speaks a notification as it is shown: one still up is
    // shown again with the new words.
    hide();
    setAccessibleName(words);
    show();
    // Starting a running timer restarts it, so a second announcement 600 ms after the first stays
    // up until 1600 ms and is not cut off at 1000.
    m_hide.start();
}

MapPicture::MapPicture(QWidget *parent) : QWidget(parent) {
    setObjectName("MapPicture");
    quietSurface(this);
}

void MapPicture::follow(const QWidget *picture) {
    // Geometry is relative to the parent, so both widgets need the same parent for this one to
    // cover the picture.
    setGeometry(picture->geometry());
    setAccessibleName(picture->accessibleName());
    setAccessibleDescription(picture->toolTip());
}

MapFrame::MapFrame(QWidget *parent) : QGroupBox(parent) {}

} // namespace ui
