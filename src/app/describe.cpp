#include "describe.h"

#include "app/identity.h"

#include <QGuiApplication>

namespace app {

void describeApplication() {
    QCoreApplication::setApplicationName(QString::fromLatin1(identity::windowClass));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(identity::version));
    QGuiApplication::setApplicationDisplayName(QString::fromUtf8(identity::displayName));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(identity::applicationId));
}

} // namespace app
