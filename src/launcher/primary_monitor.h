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

    // RandR's primary monitor, or the first where none is primary, each cut
    // to the screen (one wholly off it is not counted); the whole screen where
    // the server has no RandR 1.5 or lists no monitor on the screen.
    MonitorArea primary(const xcb_screen_t &screen);
    // After primary(): the server counted more monitors than its reply holds.
    // The toolkit would read past the reply's end.
    bool malformed() const { return m_malformed; }

private:
    xcb_connection_t *m_c;
    bool m_asked = false;
    bool m_malformed = false;
    xcb_randr_query_version_cookie_t m_version{};
    xcb_randr_get_monitors_cookie_t m_monitors{};
};

// Asks for the monitors in a round trip of its own: whether the reply is
// malformed, as above.
bool monitorListMalformed(xcb_connection_t *c, const xcb_screen_t &screen);

} // namespace launcher
