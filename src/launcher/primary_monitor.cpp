/*
 * Finds the area to centre on without a round trip for each question. The constructor sends two
 * RandR requests and keeps their cookies; primary() collects both replies and falls back to the
 * whole screen when they give no usable monitor. The malformed flag is set along that path, so it
 * means something only afterwards.
 */
#include "launcher/primary_monitor.h"

#include "centre/centre.h"
#include "x11/monitors.h"
#include "x11/plumbing.h"

#include <vector>

namespace launcher {

void PendingMonitors::prefetch(xcb_connection_t *c) {
    xcb_prefetch_extension_data(c, &xcb_randr_id);
}

PendingMonitors::PendingMonitors(xcb_connection_t *c, xcb_window_t root) : m_c(c) {
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return;
    m_asked = true;
    m_version = xcb_randr_query_version(c, 1, 5);
    m_monitors = xcb_randr_get_monitors(c, root, 1 /* active ones */);
}

MonitorArea PendingMonitors::primary(const xcb_screen_t &screen) {
    const MonitorArea whole{0, 0, screen.width_in_pixels, screen.height_in_pixels};
    if (!m_asked)
        return whole;
    // Each cookie is redeemed once: a second call returns the whole screen and leaves malformed()
    // as it was.
    m_asked = false;
    // Both replies are collected before either is judged, so neither stays queued on the
    // connection.
    const x11::Reply<xcb_randr_query_version_reply_t> version(
        xcb_randr_query_version_reply(m_c, m_version, nullptr));
    // Before 1.5 the server has no such request: its error is read and dropped.
    xcb_generic_error_t *error = nullptr;
    const x11::Reply<xcb_randr_get_monitors_reply_t> monitors(
        xcb_randr_get_monitors_reply(m_c, m_monitors, &error));
    std::free(error);
    if (!version || (version->major_version == 1 && version->minor_version < 5) || !monitors)
        return whole;
    std::vector<centre::Monitor> listed;
    bool held = true;
    for (const x11::MonitorRect &m :
         x11::monitorsOf(monitors.get(), screen.width_in_pixels, screen.height_in_pixels, &held))
        listed.push_back({m.x, m.y, m.width, m.height, m.primary});
    m_malformed = !held;
    const int chosen = centre::chosenMonitor(listed);
    if (chosen < 0)
        return whole;
    const centre::Monitor &m = listed[static_cast<std::size_t>(chosen)];
    return {m.x, m.y, m.width, m.height};
}

bool monitorListMalformed(xcb_connection_t *c, const xcb_screen_t &screen) {
    PendingMonitors::prefetch(c);
    PendingMonitors monitors(c, screen.root);
    // Called for its side effect: the area is dropped, but reading the replies is what sets the
    // flag.
    monitors.primary(screen);
    return monitors.malformed();
}

} // namespace launcher
