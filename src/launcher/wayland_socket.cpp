#include "launcher/wayland_socket.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace wayland_socket {

namespace {

// The wire protocol's words: each message is the object's id, then its size in
// bytes (header included) in the high half and the opcode in the low half.
constexpr std::uint32_t kDisplay = 1;  // wl_display, there from the start
constexpr std::uint32_t kRegistry = 2; // the ids this client gives
constexpr std::uint32_t kCallback = 3;
constexpr std::uint32_t kSync = 0; // wl_display's requests
constexpr std::uint32_t kGetRegistry = 1;
constexpr std::uint32_t kDone = 0;   // wl_callback's one event
constexpr std::uint32_t kError = 0;  // wl_display's events
constexpr std::uint32_t kGlobal = 0; // wl_registry's first event

// How long a compositor has to answer the first round trip. The toolkit waits
// without end; a socket that accepts and then says nothing is no compositor.
constexpr std::chrono::milliseconds kAnswerWithin{5000};

bool sendAll(int fd, const void *data, std::size_t size) {
    const auto *at = static_cast<const char *>(data);
    while (size > 0) {
        const ssize_t sent = send(fd, at, size, MSG_NOSIGNAL);
        if (sent < 0)
            return false;
        at += sent;
        size -= static_cast<std::size_t>(sent);
    }
    return true;
}

// The compositor's answer to get_registry and sync, read to the sync's done
// event: whether it came, and the globals before it included a wl_compositor
// (without one no window can be made).
bool roundTrip(int fd) {
    const std::uint32_t requests[] = {kDisplay, (12u << 16) | kGetRegistry, kRegistry,
                                      kDisplay, (12u << 16) | kSync,        kCallback};
    if (!sendAll(fd, requests, sizeof requests))
        return false;
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWithin;
    std::string buffer;
    bool compositor = false;
    for (;;) {
        while (buffer.size() >= 8) {
            std::uint32_t header[2];
            std::memcpy(header, buffer.data(), sizeof header);
            const std::size_t size = header[1] >> 16;
            const std::uint32_t opcode = header[1] & 0xffff;
            if (size < 8 || size % 4 != 0)
                return false;
            if (buffer.size() < size)
                break;
            if (header[0] == kCallback && opcode == kDone)
                return compositor;
            if (header[0] == kDisplay && opcode == kError)
                return false;
            if (header[0] == kRegistry && opcode == kGlobal && size >= 16) {
                std::uint32_t length = 0; // the interface's name, its NUL counted
                std::memcpy(&length, buffer.data() + 12, sizeof length);
                constexpr std::string_view want("wl_compositor");
                if (length == want.size() + 1 && size >= 16 + length &&
                    buffer.compare(16, want.size(), want) == 0)
                    compositor = true;
            }
            buffer.erase(0, size);
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        char chunk[4096];
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) // closed: the compositor's end is gone
            return false;
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

} // namespace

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

namespace {

// A connected socket to path, or -1.
int connectTo(const std::string &path) {
    sockaddr_un address{};
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return -1;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

} // namespace

bool accepts(const std::string &path) {
    const int fd = connectTo(path);
    if (fd >= 0)
        close(fd);
    return fd >= 0;
}

bool answers(const std::string &path) {
    const int fd = connectTo(path);
    if (fd < 0)
        return false;
    const bool ok = roundTrip(fd);
    close(fd);
    return ok;
}

} // namespace wayland_socket
