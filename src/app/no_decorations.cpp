#include "no_decorations.h"

#include "centre/x11.h"

#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

void askForNoDecorations(QWidget *window) {
    xcb_connection_t *c = centre::xcbConnection();
    if (!c)
        return;
    constexpr const char *kName = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(kName)), kName), nullptr);
    if (!reply)
        return;
    const xcb_atom_t hints = reply->atom;
    std::free(reply);
    // flags, functions, decorations, input mode, status: only the decorations
    // are given (flag 2), and they are none.
    constexpr uint32_t kDecorationsGiven = 2;
    const uint32_t value[5] = {kDecorationsGiven, 0, 0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hints,
                        hints, 32, 5, value);
}
