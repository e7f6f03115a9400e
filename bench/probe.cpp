// Watches one run of a two-window program from outside, through X events.
//
//   bench_probe PROGRAM [ARGS...]
//
// DISPLAY names the X server. The probe selects SubstructureNotify on the
// root window, then forks and execs the program; the moment exec succeeds is
// time zero. For every top-level window the program creates it records when
// the window was created, mapped (viewable: with a window manager, both the
// window and the manager's frame around it mapped), first drawn (the first
// damage the X damage extension reports on it) and unmapped. The first
// window of the program to be mapped is the splash, the second the main
// window. Once the main window has been drawn and has settled, the probe
// reads the shared libraries from /proc/PID/maps, asks the main window to
// close (WM_DELETE_WINDOW) and takes the resource usage from wait4.
//
// It prints one line of key=value pairs (times in microseconds from exec,
// memory in KiB) and, after it, one line "lib=PATH" per shared library.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

struct Window {
    std::optional<Clock::time_point> created, mapped, frameMapped, drawn, unmapped;
    xcb_window_t frame = XCB_WINDOW_NONE;
    bool ours = false; // _NET_WM_PID names the program
    bool checked = false;
};

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::optional<uint32_t> cardinal(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property) {
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    if (!r || r->format != 32 || xcb_get_property_value_length(r.get()) < 4)
        return std::nullopt;
    uint32_t value;
    std::memcpy(&value, xcb_get_property_value(r.get()), 4);
    return value;
}

long long micros(Clock::time_point from, const std::optional<Clock::time_point> &to) {
    if (!to)
        return -1;
    return std::chrono::duration_cast<std::chrono::microseconds>(*to - from).count();
}

std::vector<std::string> sharedLibraries(pid_t pid) {
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::set<std::string> libs;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        if (path.find(".so") != std::string::npos)
            libs.insert(path);
    }
    return {libs.begin(), libs.end()};
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "bench_probe: cannot open the display\n");
        return 2;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    const xcb_window_t root = screens.data->root;

    const xcb_query_extension_reply_t *damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present) {
        std::fprintf(stderr, "bench_probe: the X server has no damage extension\n");
        return 2;
    }
    Reply<xcb_damage_query_version_reply_t>(
        xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const uint8_t damageNotify = damageExt->first_event + XCB_DAMAGE_NOTIFY;

    const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
    const xcb_atom_t wmProtocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDelete = atom(c, "WM_DELETE_WINDOW");

    const uint32_t rootMask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &rootMask);
    // A round trip: the selection holds before the program starts.
    Reply<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    // A close-on-exec pipe: end of file on it means exec has happened.
    int execPipe[2];
    if (pipe2(execPipe, O_CLOEXEC) != 0)
        return 2;
    const pid_t pid = fork();
    if (pid == 0) {
        close(execPipe[0]);
        execvp(argv[1], argv + 1);
        const char failed = 1;
        [[maybe_unused]] auto n = write(execPipe[1], &failed, 1);
        _exit(127);
    }
    close(execPipe[1]);
    char failed = 0;
    const ssize_t got = read(execPipe[0], &failed, 1);
    const Clock::time_point t0 = Clock::now();
    close(execPipe[0]);
    if (got > 0) {
        std::fprintf(stderr, "bench_probe: cannot run %s\n", argv[1]);
        waitpid(pid, nullptr, 0);
        return 2;
    }

    std::map<xcb_window_t, Window> windows;
    std::map<xcb_window_t, xcb_window_t> clientOfFrame;
    std::vector<xcb_window_t> mapOrder; // the program's windows in the order they became viewable
    std::vector<std::string> libs;
    bool closeSent = false, exited = false;
    int status = 0;
    rusage usage{};
    const Clock::time_point deadline = t0 + std::chrono::seconds(20);
    std::optional<Clock::time_point> settledAt;

    auto viewable = [](const Window &w) -> std::optional<Clock::time_point> {
        if (!w.mapped)
            return std::nullopt;
        if (w.frame == XCB_WINDOW_NONE)
            return w.mapped;
        if (!w.frameMapped)
            return std::nullopt;
        return std::max(*w.mapped, *w.frameMapped);
    };
    auto noteViewable = [&](xcb_window_t id) {
        Window &w = windows[id];
        if (!w.checked && w.mapped) {
            w.checked = true;
            const auto owner = cardinal(c, id, netWmPid);
            w.ours = owner && static_cast<pid_t>(*owner) == pid;
        }
        if (w.ours && viewable(w) &&
            std::find(mapOrder.begin(), mapOrder.end(), id) == mapOrder.end())
            mapOrder.push_back(id);
    };

    while (!exited && Clock::now() < deadline) {
        pollfd fd{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&fd, 1, 1);
        while (xcb_generic_event_t *raw = xcb_poll_for_event(c)) {
            const Clock::time_point now = Clock::now();
            std::unique_ptr<xcb_generic_event_t, FreeDeleter> event(raw);
            const uint8_t type = raw->response_type & 0x7f;
            if (type == XCB_CREATE_NOTIFY) {
                auto *e = reinterpret_cast<xcb_create_notify_event_t *>(raw);
                if (e->parent != root)
                    continue;
                windows[e->window].created = now;
                const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
                xcb_change_window_attributes(c, e->window, XCB_CW_EVENT_MASK, &mask);
                xcb_damage_create(c, xcb_generate_id(c), e->window,
                                  XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                xcb_flush(c);
            } else if (type == XCB_MAP_NOTIFY) {
                auto *e = reinterpret_cast<xcb_map_notify_event_t *>(raw);
                if (auto f = clientOfFrame.find(e->window); f != clientOfFrame.end()) {
                    Window &client = windows[f->second];
                    if (!client.frameMapped)
                        client.frameMapped = now;
                    noteViewable(f->second);
                } else if (windows.count(e->window)) {
                    Window &w = windows[e->window];
                    if (!w.mapped)
                        w.mapped = now;
                    noteViewable(e->window);
                }
            } else if (type == XCB_UNMAP_NOTIFY) {
                auto *e = reinterpret_cast<xcb_unmap_notify_event_t *>(raw);
                if (auto w = windows.find(e->window);
                    w != windows.end() && w->second.mapped && !w->second.unmapped)
                    w->second.unmapped = now;
            } else if (type == XCB_REPARENT_NOTIFY) {
                auto *e = reinterpret_cast<xcb_reparent_notify_event_t *>(raw);
                if (e->event == e->window && e->parent != root) {
                    windows[e->window].frame = e->parent;
                    clientOfFrame[e->parent] = e->window;
                    // The frame may be mapped already.
                    Reply<xcb_get_window_attributes_reply_t> a(xcb_get_window_attributes_reply(
                        c, xcb_get_window_attributes(c, e->parent), nullptr));
                    if (a && a->map_state == XCB_MAP_STATE_VIEWABLE)
                        windows[e->window].frameMapped = now;
                    noteViewable(e->window);
                }
            } else if (type == damageNotify) {
                auto *e = reinterpret_cast<xcb_damage_notify_event_t *>(raw);
                if (auto w = windows.find(e->drawable);
                    w != windows.end() && w->second.mapped && !w->second.drawn)
                    w->second.drawn = now;
            }
        }
        if (xcb_connection_has_error(c))
            break;

        // The main window drawn: let it settle, then look at the libraries and close it.
        if (mapOrder.size() >= 2 && windows[mapOrder[1]].drawn && !closeSent) {
            if (!settledAt)
                settledAt = Clock::now() + std::chrono::milliseconds(300);
            else if (Clock::now() >= *settledAt) {
                libs = sharedLibraries(pid);
                xcb_client_message_event_t m{};
                m.response_type = XCB_CLIENT_MESSAGE;
                m.format = 32;
                m.window = mapOrder[1];
                m.type = wmProtocols;
                m.data.data32[0] = wmDelete;
                m.data.data32[1] = XCB_CURRENT_TIME;
                xcb_send_event(c, 0, mapOrder[1], XCB_EVENT_MASK_NO_EVENT,
                               reinterpret_cast<const char *>(&m));
                xcb_flush(c);
                closeSent = true;
            }
        }
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            exited = true;
    }
    if (!exited) {
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &usage);
    }

    const Window none;
    const Window &splash = mapOrder.size() > 0 ? windows[mapOrder[0]] : none;
    const Window &main = mapOrder.size() > 1 ? windows[mapOrder[1]] : none;
    const long long cpu = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL +
                          usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    std::printf("ok=%d exited=%d status=%d splash_created=%lld splash_mapped=%lld "
                "splash_drawn=%lld splash_unmapped=%lld main_created=%lld main_mapped=%lld "
                "main_drawn=%lld maxrss_kb=%ld cpu_us=%lld libs=%zu\n",
                mapOrder.size() >= 2 && main.drawn ? 1 : 0, exited ? 1 : 0, status,
                micros(t0, splash.created), micros(t0, viewable(splash)), micros(t0, splash.drawn),
                micros(t0, splash.unmapped), micros(t0, main.created), micros(t0, viewable(main)),
                micros(t0, main.drawn), usage.ru_maxrss, cpu, libs.size());
    for (const std::string &lib : libs)
        std::printf("lib=%s\n", lib.c_str());
    xcb_disconnect(c);
    return exited ? 0 : 1;
}
