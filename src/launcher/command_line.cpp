#include "launcher/command_line.h"

#include "identity/identity.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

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

bool xServerAnswers() {
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection); // also frees a connection in error
    return ok;
}

// The compositor's socket as the toolkit looks for it: WAYLAND_DISPLAY (or
// wayland-0) in XDG_RUNTIME_DIR, unless it is a path; empty where
// XDG_RUNTIME_DIR is needed and not set.
std::string waylandSocketPath() {
    const char *name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        name = "wayland-0";
    std::string path = name;
    if (path.front() != '/') {
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return {};
        path = std::string(runtime) + '/' + path;
    }
    return path;
}

// Whether a compositor listens there: the socket is connected to, not only
// looked at, as one left behind by a compositor that has gone answers nothing.
bool waylandSocketAnswers() {
    const std::string path = waylandSocketPath();
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool ok = connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    close(fd);
    return ok;
}

// Whether the named platform plugin can start here, as far as can be told
// without loading it: the two that need a display server are checked, and any
// other (offscreen, minimal, vnc, a framebuffer) is left to the toolkit.
bool platformCanStart(std::string_view platform) {
    platform = platform.substr(0, platform.find(':')); // drop the plugin's options
    if (platform == "xcb")
        return xServerAnswers();
    if (platform.starts_with("wayland"))
        return waylandSocketAnswers();
    return !platform.empty();
}

} // namespace

std::optional<int> handleArguments(int argc, char **argv, std::FILE *out, std::FILE *err) {
    std::string ignored;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help") {
            std::fprintf(out, helpText, identity::executable);
            return 0;
        }
        if (argument == "--version") {
            std::fprintf(out, "%s %s\n", identity::executable, identity::version);
            return 0;
        }
        ignored += ignored.empty() ? " \"" : ", \"";
        ignored += argument;
        ignored += '"';
    }
    if (!ignored.empty())
        std::fprintf(err, "%s: ignoring%s: it takes no arguments but --help and --version\n",
                     identity::executable, ignored.c_str());
    return std::nullopt;
}

std::string noDisplayMessage(const char *display) {
    const std::string prefix = std::string(identity::executable) + ": ";
    const char *named = std::getenv("QT_QPA_PLATFORM");
    if (named && std::string_view(named).starts_with("wayland")) {
        const std::string socket = waylandSocketPath();
        if (socket.empty())
            return prefix + "no Wayland display: XDG_RUNTIME_DIR is not set, which holds the " +
                   "compositor's socket";
        return prefix + "no Wayland compositor answers at \"" + socket +
               "\": the guide needs a running Wayland compositor or an X11 display";
    }
    if (!display || !*display)
        return prefix + "no display: DISPLAY is not set; the guide needs an X11 display " +
               "(or a Wayland session)";
    return prefix + "cannot open the X display \"" + display +
           "\": the guide needs a running X11 display (or a Wayland session)";
}

bool displayReachable() {
    // The toolkit's own choice: the platforms named in QT_QPA_PLATFORM, tried in
    // order, else X11, or Wayland first in a Wayland session.
    const char *named = std::getenv("QT_QPA_PLATFORM");
    std::string platforms = named && *named ? named : "xcb";
    if (!(named && *named)) {
        const char *session = std::getenv("XDG_SESSION_TYPE");
        if (session && std::strcmp(session, "wayland") == 0)
            platforms = "wayland;xcb";
    }
    std::string_view rest = platforms;
    while (!rest.empty()) {
        const std::size_t end = rest.find(';');
        if (platformCanStart(rest.substr(0, end)))
            return true;
        if (end == std::string_view::npos)
            break;
        rest.remove_prefix(end + 1);
    }
    return false;
}

} // namespace launcher::command_line
