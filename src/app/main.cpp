#include "app/command_line.h"
#include "broken_pipe.h"
#include "describe.h"
#include "frm_intro.h"

#include <QApplication>
#include <QPointer>

#include <sys/stat.h>

namespace {

// Where no session bus runs, libdbus starts one (dbus-launch --autolaunch) the
// first time the toolkit asks for it, and that bus stays after the guide has
// ended. The guide uses the bus only to offer its windows to accessibility
// tools; without a bus there is nobody to offer them to, so it asks for none.
// A bus that runs is still used: one named in the environment, or the user's
// bus at $XDG_RUNTIME_DIR/bus, which libdbus finds on its own.
void keepFromStartingSessionBus() {
    if (qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace

int main(int argc, char **argv) {
    if (const std::optional<int> status = app::command_line::handle(argc, argv))
        return *status;
    ignoreBrokenPipe();
    keepFromStartingSessionBus();
    // The toolkit gets only the program's name: no argument changes what it does.
    int qtArgc = 1;
    char *args[] = {argv[0], nullptr};
    QApplication app(qtArgc, args);
    app::describeApplication();
    QApplication::setQuitOnLastWindowClosed(false); // the main window ends the program
    // Nothing else runs before the splash shows: it needs neither the style nor a
    // font, and the splash itself prepares what the main window needs once it
    // has been drawn.
    auto *intro = new FrmIntro;
    intro->show();
    const int status = QApplication::exec();
    // Only the windows without an owner: the menus are top-level widgets too,
    // but their window deletes them with itself.
    QList<QPointer<QWidget>> windows;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (!widget->parentWidget())
            windows.append(widget);
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    return status;
}
