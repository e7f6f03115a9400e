// The monitors an X server lists (RandR 1.5) and its connection setup, read
// only as far as the server's own lengths hold them. Plain xcb, no toolkit include.
#pragma once

#include <xcb/randr.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace x11 {

// Whether size bytes at p lie within the connection setup the server sent:
// its counts of screens, depths, visuals and formats are walked only so far.
inline bool inSetup(const xcb_setup_t *setup, const void *p, std::size_t size) {
    const auto *begin = reinterpret_cast<const std::uint8_t *>(setup);
    const auto *at = static_cast<const std::uint8_t *>(p);
    const std::size_t total = 8 + std::size_t{setup->length} * 4;
    return at >= begin && std::size_t(at - begin) <= total &&
           total - std::size_t(at - begin) >= size;
}

struct MonitorRect {
    int x, y, width, height;
    bool primary;
};

// The monitors of a GetMonitors reply, cut to the screen of the given size:
// each monitor counts for the part of it that lies on the screen, and one
// with no part there is left out. The reply's monitor count and each
// monitor's output count are the server's word only as far as the reply's
// own length bears them out: what would reach past its end is not read.
// *whole, where given, tells whether the reply held every monitor it counts.
inline std::vector<MonitorRect> monitorsOf(const xcb_randr_get_monitors_reply_t *reply,
                                           int screenWidth, int screenHeight,
                                           bool *whole = nullptr) {
    std::vector<MonitorRect> monitors;
    if (whole)
        *whole = true;
    if (!reply)
        return monitors;
    const std::size_t total = 32 + std::size_t{reply->length} * 4; // a reply's own length
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(reply);
    std::size_t at = sizeof(xcb_randr_get_monitors_reply_t);
    for (std::uint32_t n = 0; n < reply->nMonitors; ++n) {
        const auto *info = reinterpret_cast<const xcb_randr_monitor_info_t *>(bytes + at);
        if (total < at || total - at < sizeof(xcb_randr_monitor_info_t) ||
            total - at < sizeof(xcb_randr_monitor_info_t) + std::size_t{info->nOutput} * 4) {
            if (whole)
                *whole = false;
            break;
        }
        const std::size_t size = sizeof(xcb_randr_monitor_info_t) + std::size_t{info->nOutput} * 4;
        at += size;
        const int left = std::max<int>(info->x, 0);
        const int top = std::max<int>(info->y, 0);
        const int right = std::min<int>(info->x + int{info->width}, screenWidth);
        const int bottom = std::min<int>(info->y + int{info->height}, screenHeight);
        if (right > left && bottom > top)
            monitors.push_back({left, top, right - left, bottom - top, info->primary != 0});
    }
    return monitors;
}

} // namespace x11
