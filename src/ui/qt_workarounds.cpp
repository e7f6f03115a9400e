#include "qt_workarounds.h"

#include <QAccessible>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QList>
#include <QPalette>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QVersionNumber>
#include <QWindow>

namespace ui {

namespace {

// Qt 6.4's styles draw a highlighted submenu item's arrow with a copy of the
// option's palette whose text colour they have just changed (CE_MenuItem in
// QWindowsStyle and QFusionStyle). A changed palette has a new cacheKey(), and
// QCommonStyle caches the arrow's pixmap under a name made from that key
// (PE_IndicatorArrow*, QStyleHelper::uniqueName): every paint of the item adds
// one QPixmapCache entry, bounded only by the cache's limit. Here the arrow is
// drawn with a palette kept for its colours, so its name repeats and the
// cached pixmap is found again. The colours, and so the pixels, are the same.
class MenuArrowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (!item || !isArrow(element)) {
            QProxyStyle::drawPrimitive(element, option, painter, widget);
            return;
        }
        QStyleOptionMenuItem shared(*item);
        shared.palette = keptPalette(item->palette);
        QProxyStyle::drawPrimitive(element, &shared, painter, widget);
    }

private:
    static bool isArrow(PrimitiveElement element) {
        return element == PE_IndicatorArrowUp || element == PE_IndicatorArrowDown ||
               element == PE_IndicatorArrowLeft || element == PE_IndicatorArrowRight;
    }

    // A menu arrow comes in a few sets of colours (plain, highlighted, per
    // colour group); the oldest set goes if more ever come.
    const QPalette &keptPalette(const QPalette &palette) const {
        for (const QPalette &kept : m_palettes)
            if (kept == palette)
                return kept;
        if (m_palettes.size() >= kMaxPalettes)
            m_palettes.removeFirst();
        m_palettes.append(palette);
        return m_palettes.constLast();
    }

    static constexpr qsizetype kMaxPalettes = 8;
    mutable QList<QPalette> m_palettes;
};

// Qt 6.4 connects the focus window's focusObjectChanged to the application
// each time a window gains focus (QGuiApplicationPrivate::processFocusWindowEvent)
// and disconnects it when the focus moves on from that window. A menu that
// closes, though, closes its window (QWindow::close, QWindowPrivate::destroy),
// which clears the focus window directly: its connection stays, and the next
// time the menu opens and gains focus a second one is added, one more each time
// with no bound. Once the focus window has changed, this leaves exactly one
// such connection, the focus window's.
//
// The slot is the application's private one, named by its string: the mend is
// made only on the Qt 6.4 it was written against, where the slot is there.
const char *const kFocusSignal = SIGNAL(focusObjectChanged(QObject *));
const char *const kFocusSlot = SLOT(_q_updateFocusObject(QObject *));

bool focusMendApplies() {
    const QVersionNumber qt = QLibraryInfo::version();
    return qt >= QVersionNumber(6, 4) && qt < QVersionNumber(6, 5) &&
           qApp->metaObject()->indexOfSlot("_q_updateFocusObject(QObject*)") >= 0;
}

void keepOneFocusConnection(QWindow *focus) {
    for (QWindow *window : QGuiApplication::allWindows())
        QObject::disconnect(window, kFocusSignal, qApp, kFocusSlot);
    if (focus && !QObject::connect(focus, kFocusSignal, qApp, kFocusSlot))
        qWarning("quorvane-guide: the focus window could not be connected to the application: "
                 "its focus changes no longer reach it");
}

constexpr const char *kFocusMendName = "quorvaneFocusConnectionMend";

// An object on the accessibility bus: the connection's unique name and the
// object's path, the pair the bus's events carry.
struct BusObject {
    QString service;
    QDBusObjectPath path;
};

QDBusArgument &operator<<(QDBusArgument &argument, const BusObject &object) {
    argument.beginStructure();
    argument << object.service << object.path;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, BusObject &object) {
    argument.beginStructure();
    argument >> object.service >> object.path;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace ui

Q_DECLARE_METATYPE(ui::BusObject)

namespace ui {
namespace {

// The connection Qt's bridge opens to the accessibility bus, by the name it
// gives it (QAtSpiDBusConnection::connectA11yBus), and the paths under which
// it serves each object (AtSpiAdaptor::pathForInterface).
constexpr const char *kBridgeConnection = "a11y";
constexpr const char *kObjectPaths = "/org/a11y/atspi/accessible/";
constexpr const char *kRootPath = "/org/a11y/atspi/accessible/root";
constexpr const char *kObjectEvents = "org.a11y.atspi.Event.Object";

QString pathOf(QObject *object) {
    QAccessibleInterface *iface = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    if (!iface || !iface->isValid())
        return {};
    if (iface->role() == QAccessible::Application)
        return QString::fromLatin1(kRootPath);
    return QString::fromLatin1(kObjectPaths) + QString::number(QAccessible::uniqueId(iface));
}

// Sends one object event as the bridge does: its detail, two numbers, the
// value, and the application it comes from.
bool sendObjectEvent(const QString &path, const char *member, const QString &detail,
                     const QVariant &value) {
    if (path.isEmpty() || !QAccessible::isActive())
        return false;
    QDBusConnection bus(QString::fromLatin1(kBridgeConnection));
    if (!bus.isConnected())
        return false;
    static const QMetaType registered = qDBusRegisterMetaType<BusObject>();
    Q_UNUSED(registered);
    QDBusMessage event = QDBusMessage::createSignal(path, QString::fromLatin1(kObjectEvents),
                                                    QString::fromLatin1(member));
    const BusObject application{bus.baseService(), QDBusObjectPath(kRootPath)};
    event.setArguments(
        {detail, 0, 0, QVariant::fromValue(QDBusVariant(value)), QVariant::fromValue(application)});
    return bus.send(event);
}

} // namespace

QStyle *withMenuArrowMend(QStyle *style) {
    return new MenuArrowStyle(style);
}

void mendFocusWindowConnections() {
    if (!qApp || qApp->findChild<QObject *>(kFocusMendName, Qt::FindDirectChildrenOnly) ||
        !focusMendApplies())
        return;
    auto *mend = new QObject(qApp);
    mend->setObjectName(kFocusMendName);
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, mend, keepOneFocusConnection);
}

bool tellActiveDescendant(QObject *source, QObject *child) {
    const QString childPath = pathOf(child);
    if (childPath.isEmpty())
        return false;
    QDBusConnection bus(QString::fromLatin1(kBridgeConnection));
    const BusObject active{bus.baseService(), QDBusObjectPath(childPath)};
    return sendObjectEvent(pathOf(source), "ActiveDescendantChanged", QString(),
                           QVariant::fromValue(active));
}

bool tellNameChange(QObject *object, const QString &name) {
    return sendObjectEvent(pathOf(object), "PropertyChange", QStringLiteral("accessible-name"),
                           name);
}

} // namespace ui
