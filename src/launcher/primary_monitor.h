// The monitor the launcher's splash is centred on: the primary one, as the
// toolkit centres the main window on its primary screen. No toolkit include.
#pragma once

#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace launcher {

struct MonitorArea {
    int x, y, width, height;
};

// Asks the X server for its monitors (RandR 1.5) when made, and reads the
// answer in primary(), so that the question shares its round trip with the
// others the launcher asks. prefetch() right after connecting lets the RandR
// extension's own query go out with the picture.
class PendingMonitors {
public:
    static void prefetch(xcb_connection_t *c);

    PendingMonitors(xcb_connection_t *c, xcb_window_t root);
    PendingMonitors(const PendingMonitors &) = delete;
    PendingMonitors &operator=(const PendingMonitors &) = delete;

    // RandR's primary monitor, or the first where none is primary; the whole
    // screen where the server has no RandR 1.5 or lists no monitor.
    MonitorArea primary(const xcb_screen_t &screen);

private:
    xcb_connection_t *m_c;
    bool m_asked = false;
    xcb_randr_query_version_cookie_t m_version{};
    xcb_randr_get_monitors_cookie_t m_monitors{};
};

} // namespace launcher
