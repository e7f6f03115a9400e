#include "launcher/command_line.h"

#include "identity/identity.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <string_view>
#include <sys/stat.h>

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

bool waylandSocketExists() {
    const char *name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        name = "wayland-0";
    std::string path = name;
    if (path.front() != '/') {
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return false;
        path = std::string(runtime) + '/' + path;
    }
    struct stat socket {};
    return stat(path.c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}

// Whether the named platform plugin can start here, as far as can be told
// without loading it: the two that need a display server are checked, and any
// other (offscreen, minimal, vnc, a framebuffer) is left to the toolkit.
bool platformCanStart(std::string_view platform) {
    platform = platform.substr(0, platform.find(':')); // drop the plugin's options
    if (platform == "xcb")
        return xServerAnswers();
    if (platform.starts_with("wayland"))
        return waylandSocketExists();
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
