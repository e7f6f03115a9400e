/*
 * Works out the compositor's socket path from the environment, then tests a path by connecting and
 * closing at once; an empty path from the first step counts as unanswered in the second.
 */
#include "launcher/wayland_socket.h"

#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace wayland_socket {

std::string path() {
    const char *name = std::getenv("WAYLAND_DISPLAY");
    if (!name || !*name)
        name = "wayland-0";
    std::string socket = name;
    if (socket.front() != '/') {
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return {};
        socket = std::string(runtime) + '/' + socket;
    }
    return socket;
}

bool answers(const std::string &path) {
    sockaddr_un address{};
    // sun_path must also hold the closing NUL, so a path exactly as long as the array is refused;
    // this bounds the copy below.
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

} // namespace wayland_socket
