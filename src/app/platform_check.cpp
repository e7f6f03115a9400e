/*
 * Looks for reasons why the toolkit could not start or could not draw, and words each as text for
 * the caller to print. The first check runs before the application object exists, so it works from
 * the environment, plugin metadata and the compositor's socket alone. The other three need the
 * running application, because they examine the connection it has opened. An empty result means
 * that nothing was found, which includes the cases where a check does not apply or cannot tell.
 */
#include "platform_check.h"

#include "centre/x11.h"
#include "launcher/scale_settings.h"
#include "launcher/wayland_socket.h"
#include "x11/plumbing.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <xcb/xcb.h>

namespace app {

namespace {

// Whether a platform plugin with that key is installed where the toolkit looks
// for one: QT_QPA_PLATFORM_PLUGIN_PATH, then the platforms folder of each
// library path. Only each plugin's metadata is read; nothing is loaded.
bool pluginInstalled(const QString &key) {
    QStringList folders;
    const QString named = qEnvironmentVariable("QT_QPA_PLATFORM_PLUGIN_PATH");
    if (!named.isEmpty())
        folders << named;
    for (const QString &path : QCoreApplication::libraryPaths())
        folders << path + QStringLiteral("/platforms");
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files)) {
            // A file that is no plugin has empty metadata; the chained lookups below then give an
            // empty array, and the file is passed over.
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            for (const QJsonValue &k : meta.value(QStringLiteral("MetaData"))
                                           .toObject()
                                           .value(QStringLiteral("Keys"))
                                           .toArray())
                if (k.toString().compare(key, Qt::CaseInsensitive) == 0)
                    return true;
        }
    }
    return false;
}

// Why the named platform cannot start here, or nothing.
std::optional<std::string> whyNot(const QString &entry) {
    // An entry may carry options after a colon: "wayland:a=b" gives the key "wayland".
    const QString key = entry.section(QLatin1Char(':'), 0, 0); // options dropped
    if (!pluginInstalled(key)) {
        std::string line = "no platform plugin \"" + key.toStdString() + "\" is installed";
        if (key.startsWith(QLatin1String("wayland")))
            line += " (Debian's qt6-wayland holds it)";
        return line;
    }
    // The prefix also takes in keys such as "wayland-egl". With WAYLAND_SOCKET set, the client
    // library uses an already open descriptor, so there is no socket path to try.
    if (key.startsWith(QLatin1String("wayland")) && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET")) {
        const std::string socket = wayland_socket::path();
        if (socket.empty())
            return "no Wayland display: XDG_RUNTIME_DIR is not set, which holds the "
                   "compositor's socket";
        if (!wayland_socket::answers(socket))
            return "no Wayland compositor answers at \"" + socket +
                   "\": the guide needs a running Wayland compositor or an X11 display";
    }
    return std::nullopt;
}

// X defines six visual classes; the five named here leave DirectColor for the default.
const char *className(uint8_t visualClass) {
    switch (visualClass) {
    case XCB_VISUAL_CLASS_STATIC_GRAY:
        return "StaticGray";
    case XCB_VISUAL_CLASS_GRAY_SCALE:
        return "GrayScale";
    case XCB_VISUAL_CLASS_STATIC_COLOR:
        return "StaticColor";
    case XCB_VISUAL_CLASS_PSEUDO_COLOR:
        return "PseudoColor";
    case XCB_VISUAL_CLASS_TRUE_COLOR:
        return "TrueColor";
    default:
        return "DirectColor";
    }
}

// The X screen DISPLAY names, on the toolkit's connection, or null.
const xcb_screen_t *displayScreen(xcb_connection_t *c) {
    int screenNumber = 0;
    char *host = nullptr;
    int displayNumber = 0;
    // A null name makes xcb read DISPLAY: ":0.1" gives screen 1. A return of 0 means the name
    // could not be parsed, and screen 0 is taken.
    if (xcb_parse_display(nullptr, &host, &displayNumber, &screenNumber) == 0)
        screenNumber = 0;
    std::free(host);
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    // Screens can only be reached by stepping through the list. If the number is past its end, rem
    // falls to 0 and the result is null.
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    return screens.rem ? screens.data : nullptr;
}

} // namespace

std::optional<std::string> platformProblem() {
    const QStringList entries =
        qEnvironmentVariable("QT_QPA_PLATFORM").split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (entries.isEmpty() || entries.first().section(QLatin1Char(':'), 0, 0) == "xcb")
        return std::nullopt;
    std::optional<std::string> first;
    for (const QString &entry : entries) {
        // With "wayland;xcb" and no compositor, the first entry fails, but this one still lets the
        // start go ahead.
        if (entry.section(QLatin1Char(':'), 0, 0) == "xcb")
            return std::nullopt;
        std::optional<std::string> why = whyNot(entry);
        if (!why)
            return std::nullopt;
        // Later failures are dropped, so the message concerns the platform the user put first.
        if (!first)
            first = why;
    }
    return first;
}

std::optional<std::string> visualProblem() {
    xcb_connection_t *c = centre::xcbConnection();
    const xcb_screen_t *screen = c ? displayScreen(c) : nullptr;
    if (!screen)
        return std::nullopt;
    // The screen gives its default visual only as an id. The visuals are listed under their
    // depths, so finding the id also yields the depth for the message.
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen->root_visual) {
                if (visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                    return std::nullopt;
                return "the guide needs a TrueColor display: the X screen's default visual is " +
                       std::to_string(depths.data->depth) + "-bit " +
                       className(visuals.data->_class);
            }
    return std::nullopt;
}

std::optional<std::string> resourcesProblem() {
    xcb_connection_t *c = centre::xcbConnection();
    const xcb_screen_t *screen = c ? displayScreen(c) : nullptr;
    if (!screen)
        return std::nullopt;
    // The root the toolkit and the launcher read them from: the screen's own.
    const xcb_window_t root = screen->root;
    // The request is sent first, and its result is handed on to the call that collects the whole
    // text.
    const std::string resources = x11::wholeResources(c, root, x11::askForResources(c, root));
    return launcher::scale::dpiProblem(launcher::scale::xftDpi(resources));
}

std::optional<std::string> waylandConnectionProblem() {
    if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return std::nullopt;
    const std::string path = wayland_socket::path();
    DIR *fds = path.empty() ? nullptr : opendir("/proc/self/fd");
    if (!fds)
        return std::nullopt;
    bool closed = false;
    // The toolkit's connection: a socket whose peer is bound to the
    // compositor's path. Its far end hung up is a compositor that is gone.
    while (const dirent *entry = readdir(fds)) {
        char *end = nullptr;
        // For "." and ".." strtol reads no digits and leaves end on the dot, so the test below
        // skips them. It also skips the descriptor that this directory listing itself uses.
        const long fd = std::strtol(entry->d_name, &end, 10);
        struct stat st {};
        if (*end || fd < 0 || fd == dirfd(fds) || fstat(static_cast<int>(fd), &st) != 0 ||
            !S_ISSOCK(st.st_mode))
            continue;
        sockaddr_un peer{};
        socklen_t size = sizeof peer;
        // Unconnected sockets fail here. A peer without a name, such as the other end of a
        // socketpair, returns a size that covers no path.
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr *>(&peer), &size) != 0 ||
            peer.sun_family != AF_UNIX ||
            size <= static_cast<socklen_t>(offsetof(sockaddr_un, sun_path)))
            continue;
        // The path need not end in a null byte, so the returned size bounds the search for one.
        const std::size_t length = strnlen(peer.sun_path, static_cast<std::size_t>(size) -
                                                              offsetof(sockaddr_un, sun_path));
        if (path != std::string_view(peer.sun_path, length))
            continue;
        // The zero timeout makes this a look at the present state, without waiting. POLLHUP and
        // POLLERR are reported without being asked for; POLLRDHUP has to be requested.
        pollfd p{static_cast<int>(fd), POLLRDHUP, 0};
        if (poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)))
            closed = true;
    }
    closedir(fds);
    if (!closed)
        return std::nullopt;
    return "the Wayland compositor at \"" + path +
           "\" closed the guide's connection as the guide started";
}

} // namespace app
