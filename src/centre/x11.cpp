/*
 * Looks up the toolkit's X connection afresh on each call, giving nullptr while no application
 * object exists.
 */
#include "x11.h"

#include <QGuiApplication>

namespace centre {

xcb_connection_t *xcbConnection() {
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

} // namespace centre
