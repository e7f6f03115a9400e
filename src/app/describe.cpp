#include "describe.h"

#include "identity/identity.h"

#include <QGuiApplication>

namespace app {

void describeApplication() {
    // The display name is not handed over: the toolkit would append it to every
    // window title that does not already end with it, the splash's "Quorvane"
    // and the warning box's among them. It is the desktop entry's and the
    // AppStream component's name instead, and the main window's title.
    QCoreApplication::setApplicationName(QString::fromLatin1(identity::windowClass));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(identity::version));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::applicationId));
}

} // namespace app
