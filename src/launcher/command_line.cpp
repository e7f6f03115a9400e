#include "launcher/command_line.h"

#include "identity/identity.h"
#include "launcher/early_splash.h"
#include "launcher/primary_monitor.h"
#include "launcher/wayland_socket.h"
#include "terminal/one_line.h"
#include "x11/plumbing.h"

#include <xcb/xcb.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace launcher::command_line {

namespace {

// The help text, one line per entry. %s is the executable's name.
constexpr const char *helpText =
    "Usage: %s [--help | --version]\n"
    "\n"
    "A strategy guide for the role-playing game Quorvane: a map of each\n"
    "chapter beside a page of advice, and how to edit the game's lists by\n"
    "hand. It opens a window on the X11 display named by DISPLAY (or on\n"
    "Wayland), takes no other arguments, and reads and writes no files.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

// The one line that says no Wayland compositor answers, naming its socket.
std::string noCompositorMessage(const std::string &socket) {
    const std::string prefix = std::string(identity::executable) + ": ";
    if (socket.empty())
        return prefix + "no Wayland display: XDG_RUNTIME_DIR is not set, which holds the " +
               "compositor's socket";
    return prefix + "no Wayland compositor answers at \"" + socket +
           "\": the guide needs a running Wayland compositor or an X11 display";
}

// Why the named platform plugin cannot start here, as far as can be told
// without loading it: the two that need a display server are checked, and any
// other (offscreen, minimal, vnc, a framebuffer) is left to the toolkit.
std::optional<std::string> platformProblem(std::string_view platform) {
    platform = platform.substr(0, platform.find(':')); // drop the plugin's options
    const char *display = std::getenv("DISPLAY");
    if (platform == "xcb") {
        switch (probeXServer()) {
        case XServer::Answers:
            return std::nullopt;
        case XServer::Absent:
            return noDisplayMessage(display);
        case XServer::NoSuchScreen:
            return noScreenMessage(display);
        case XServer::Malformed:
            return malformedMonitorsMessage(display);
        }
    }
    if (platform.starts_with("wayland")) {
        const std::string socket = wayland_socket::path();
        if (wayland_socket::accepts(socket))
            return std::nullopt;
        return noCompositorMessage(socket);
    }
    if (!platform.empty())
        return std::nullopt;
    return noDisplayMessage(display);
}

// Writes the whole of a --help or --version answer, or says why it could not.
int answer(std::FILE *out, std::FILE *err, const char *what, const std::string &text) {
    errno = 0;
    if (std::fputs(text.c_str(), out) >= 0 && std::fflush(out) == 0)
        return 0;
    const int why = errno;
    std::fprintf(err, "%s: cannot write the %s: %s\n", identity::executable, what,
                 why ? std::strerror(why) : "write error");
    return 1;
}

} // namespace

std::optional<int> handleArguments(int argc, char **argv, std::FILE *out, std::FILE *err) {
    std::string ignored;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::string text(std::strlen(helpText) + std::strlen(identity::executable), '\0');
            text.resize(static_cast<std::size_t>(
                std::snprintf(text.data(), text.size() + 1, helpText, identity::executable)));
            return answer(out, err, "help", text);
        }
        if (argument == "--version")
            return answer(out, err, "version",
                          std::string(identity::executable) + ' ' + identity::version + '\n');
        ignored += ignored.empty() ? " \"" : ", \"";
        ignored += argument;
        ignored += '"';
    }
    if (!ignored.empty()) {
        const std::string line =
            terminal::oneLine(std::string(identity::executable) + ": ignoring" + ignored +
                              ": it takes no arguments but --help and --version") +
            '\n';
        std::fputs(line.c_str(), err);
    }
    return std::nullopt;
}

std::string noDisplayMessage(const char *display) {
    const std::string prefix = std::string(identity::executable) + ": ";
    if (!display || !*display)
        return prefix + "no display: DISPLAY is not set; the guide needs an X11 display " +
               "(or a Wayland session)";
    return prefix + "cannot open the X display \"" + display +
           "\": the guide needs a running X11 display (or a Wayland session)";
}

std::string noScreenMessage(const char *display) {
    return std::string(identity::executable) + ": the X display \"" + (display ? display : "") +
           "\" names a screen its X server does not have";
}

std::string serverFullMessage(const char *display) {
    return std::string(identity::executable) + ": the X server at \"" + (display ? display : "") +
           "\" accepts no more clients: the guide needs two connections while its splash shows";
}

std::string malformedMonitorsMessage(const char *display) {
    return std::string(identity::executable) + ": the X server at \"" + (display ? display : "") +
           "\" sends a RandR monitor list that claims more monitors than its reply holds";
}

XServer probeXServer() {
    int screen = 0;
    xcb_connection_t *connection = x11::connectQuietly(&screen);
    // libxcb refuses a screen number past the server's last, not a negative one.
    const int error = xcb_connection_has_error(connection);
    XServer found = XServer::Absent;
    if (error == XCB_CONN_CLOSED_INVALID_SCREEN || (error == 0 && screen < 0))
        found = XServer::NoSuchScreen;
    else if (error == 0) {
        const xcb_screen_t *root = launcher::screenAt(xcb_get_setup(connection), screen);
        found = root && launcher::monitorListMalformed(connection, *root) ? XServer::Malformed
                                                                          : XServer::Answers;
    }
    xcb_disconnect(connection); // also frees a connection in error
    return found;
}

std::optional<std::string> displayProblem() {
    // The toolkit's own choice: the platforms named in QT_QPA_PLATFORM, tried in
    // order, else X11, or Wayland first in a Wayland session.
    const char *named = std::getenv("QT_QPA_PLATFORM");
    std::string platforms = named && *named ? named : "xcb";
    if (!(named && *named)) {
        const char *session = std::getenv("XDG_SESSION_TYPE");
        if (session && std::strcmp(session, "wayland") == 0)
            platforms = "wayland;xcb";
    }
    // The first platform's problem is the one to tell, unless a later one is
    // about the screen that DISPLAY names or its server's monitors: that says
    // more than "no display".
    std::optional<std::string> problem;
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        std::optional<std::string> why = platformProblem(rest.substr(0, end));
        if (!why)
            return std::nullopt;
        const char *display = std::getenv("DISPLAY");
        if (!problem || *why == noScreenMessage(display) ||
            *why == malformedMonitorsMessage(display))
            problem = std::move(why);
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return problem ? problem : noDisplayMessage(std::getenv("DISPLAY"));
}

} // namespace launcher::command_line
