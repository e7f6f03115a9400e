// The guide's private library: everything that needs the toolkit. The launcher
// loads it once the splash is on the screen and calls its one entry point.
#include "bus_thread.h"
#include "describe.h"
#include "frm_intro.h"
#include "handover.h"
#include "launcher/start_up.h"
#include "launcher/wayland_socket.h"
#include "main_window.h"
#include "platform_check.h"

#include "identity/identity.h"
#include "terminal/one_line.h"
#include "ui/frm_main.h"

#include <QApplication>
#include <QPointer>
#include <QSocketNotifier>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Where no session bus runs, libdbus starts one (dbus-launch --autolaunch) the
// first time the toolkit asks for it, and that bus stays after the guide has
// ended. The guide uses the bus only to offer its windows to accessibility
// tools; without a bus there is nobody to offer them to, so it asks for none.
// A bus that runs is still used: one named in the environment, or the user's
// bus at $XDG_RUNTIME_DIR/bus, which libdbus finds on its own.
// An address set but empty names no bus: libdbus takes it as unset too.
void keepFromStartingSessionBus() {
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (!runtime.isEmpty() && stat((runtime + "/bus").constData(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

// The launcher's splash is on the screen already. The main window is built,
// hidden, while it shows, and the hand-over shows it in the splash's place.
// Until then the splash's connection is watched: lost (its client killed, the
// server gone), the guide ends with status 1, as it does where the toolkit's
// own connection is lost.
void handOverFromLaunchersSplash(const QuorvaneStartUp &startUp) {
    using namespace std::chrono;
    FrmMain *main = app::buildMainWindow();
    auto *watch = new QSocketNotifier(startUp.splashConnectionFd, QSocketNotifier::Read, main);
    QObject::connect(watch, &QSocketNotifier::activated, watch, [startUp, watch] {
        if (!startUp.splashConnectionLost(startUp.splash))
            return;
        watch->setEnabled(false);
        std::fprintf(stderr,
                     "%s: the splash window's X11 connection broke: the X server "
                     "closed it or is gone\n",
                     identity::executable);
        QCoreApplication::exit(1);
    });
    app::startTimewait(
        main, steady_clock::time_point(nanoseconds(startUp.splashCreatedNs)),
        [startUp, watch] {
            delete watch; // before its socket is closed
            startUp.unloadSplash(startUp.splash);
        },
        [main] { return main; });
}

// The toolkit's start, with standard error held back. Where the X server
// refuses the toolkit's connection (its last client slot taken by another
// client since the launcher found room), Xlib prints the server's reason, the
// toolkit two warnings, and then it aborts. Held back, those lines give way to
// one line of the guide's own and status 1; where the start succeeds, they
// follow as they came.
class HeldStandardError {
public:
    HeldStandardError() {
        held_ = memfd_create("quorvane-guide-stderr", MFD_CLOEXEC);
        saved_ = held_ < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
        if (saved_ < 0 || dup2(held_, STDERR_FILENO) < 0) {
            release(false);
            return;
        }
        active_ = this;
        previous_ = qInstallMessageHandler(&handle);
    }
    ~HeldStandardError() { release(true); }
    HeldStandardError(const HeldStandardError &) = delete;
    HeldStandardError &operator=(const HeldStandardError &) = delete;

    // Ends the process with line alone on standard error: the held error and
    // this handler stay in place to the end, so that nothing another of the
    // toolkit's threads says in the meantime follows the line.
    [[noreturn]] void endWith(const std::string &line) {
        // One line, though the toolkit's event thread may end it at once too.
        static std::atomic<bool> ending{false};
        if (ending.exchange(true))
            for (;;)
                pause();
        const std::string text = terminal::oneLine(line) + '\n';
        if (write(saved_ >= 0 ? saved_ : STDERR_FILENO, text.data(), text.size()) < 0) {
            // nowhere left to say it
        }
        _exit(1);
    }

private:
    // What was held, and standard error given back; written out if replay.
    std::string release(bool replay) {
        std::string text;
        if (active_ == this) {
            qInstallMessageHandler(previous_);
            active_ = nullptr;
        }
        if (saved_ >= 0) {
            char chunk[4096];
            ssize_t got = 0;
            for (off_t at = 0; (got = pread(held_, chunk, sizeof chunk, at)) > 0; at += got)
                text.append(chunk, static_cast<std::size_t>(got));
            dup2(saved_, STDERR_FILENO);
            close(saved_);
            saved_ = -1;
            if (replay && !text.empty() && write(STDERR_FILENO, text.data(), text.size()) < 0) {
                // nowhere left to say it
            }
        }
        if (held_ >= 0)
            close(held_);
        held_ = -1;
        return text;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message) {
        HeldStandardError *self = active_;
        // The toolkit's Wayland client ends the process itself (_exit) right
        // after this warning, so what was held would never be given back: a
        // compositor that answered the guide's own check and then closed the
        // toolkit's connection would leave a status 1 and no line at all.
        const bool waylandGone =
            type == QtWarningMsg && message.startsWith(QLatin1String("The Wayland connection "));
        if (type != QtFatalMsg && !waylandGone) {
            self->previous_(type, context, message);
            return;
        }
        const std::string identityLine = std::string(identity::executable) + ": ";
        if (waylandGone)
            self->endWith(identityLine + "the Wayland compositor at \"" + wayland_socket::path() +
                          "\" closed the guide's connection as the guide started");
        const std::string held = self->release(false);
        const char *display = std::getenv("DISPLAY");
        std::string line = identityLine;
        if (held.find("Maximum number of clients reached") != std::string::npos)
            line += std::string("the X server at \"") + (display ? display : "") +
                    "\" accepts no more clients: another client took the last one as the guide "
                    "started";
        else
            line += "the toolkit cannot start: " + message.toStdString();
        terminal::writeLine(line);
        _exit(1); // the toolkit would abort on return
    }

    static inline HeldStandardError *active_ = nullptr;
    QtMessageHandler previous_ = nullptr;
    int held_ = -1;
    int saved_ = -1;
};

} // namespace

extern "C" Q_DECL_EXPORT int quorvane_guide_run(const QuorvaneStartUp *startUp) {
    // A launcher of another build hands over another structure: nothing of it
    // past its first two fields can be read.
    if (!startUp || startUp->size != sizeof(QuorvaneStartUp) ||
        startUp->version != launcher::kStartUpVersion) {
        terminal::writeLine(std::string(identity::executable) +
                            ": the launcher and the guide's library come from different "
                            "builds: install the guide again");
        return 1;
    }
    // Before the toolkit's first use of the bus, so that its handler runs last.
    app::letBusThreadFinishAtExit();
    keepFromStartingSessionBus();
    // The toolkit aborts where its platform cannot start: say why instead.
    if (const std::optional<std::string> problem = app::platformProblem()) {
        terminal::writeLine(std::string(identity::executable) + ": " + *problem);
        return 1;
    }
    // The toolkit gets only the program's name: no argument changes what it does.
    int argc = 1;
    char *args[] = {startUp->argv0, nullptr};
    std::optional<HeldStandardError> held(std::in_place);
    QApplication app(argc, args);
    if (const std::optional<std::string> problem = app::waylandConnectionProblem()) {
        // The toolkit's warnings about the missing compositor go with the
        // held error, and so does its teardown, which would write to the dead
        // connection.
        held->endWith(std::string(identity::executable) + ": " + *problem);
    }
    held.reset();
    if (const std::optional<std::string> problem = app::visualProblem()) {
        terminal::writeLine(std::string(identity::executable) + ": " + *problem);
        return 1;
    }
    // The launcher read the resources where it showed its splash.
    if (!startUp->splash)
        if (const std::optional<std::string> line = app::resourcesProblem()) {
            terminal::writeLine(*line);
            return 1;
        }
    app::describeApplication();
    app::setQuitSetting(); // the main window ends the program
    if (startUp->splash) {
        handOverFromLaunchersSplash(*startUp);
    } else {
        // Nothing else runs before this splash shows: it needs neither the style
        // nor a font, and it builds the main window once it has been drawn.
        auto *intro = new FrmIntro;
        intro->show();
    }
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
