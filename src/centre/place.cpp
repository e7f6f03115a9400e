#include "place.h"

#include "centre.h"
#include "x11.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace centre {

namespace {

struct FreeDeleter {
    void operator()(void *p) const { std::free(p); }
};
template <typename T> using XcbReply = std::unique_ptr<T, FreeDeleter>;

xcb_atom_t atom(xcb_connection_t *c, const char *name) {
    XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// Reads a CARD32 array property; empty when it is not set.
bool readCardinals(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property, uint32_t *out,
                   int count) {
    XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, static_cast<uint32_t>(count)),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < count * 4)
        return false;
    std::memcpy(out, xcb_get_property_value(reply.get()), static_cast<std::size_t>(count) * 4);
    return true;
}

} // namespace

QMargins frameExtents(QWidget *window) {
    if (window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return {};
    xcb_connection_t *c = xcbConnection();
    if (!c)
        return {}; // no X11 window manager to ask (offscreen, minimal, Wayland)
    const auto wid = static_cast<xcb_window_t>(window->winId());
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;

    // Without a window manager nobody answers the request: do not wait for it.
    uint32_t wmCheck = 0;
    if (!readCardinals(c, root, atom(c, "_NET_SUPPORTING_WM_CHECK"), &wmCheck, 1))
        return {};

    const xcb_atom_t extentsAtom = atom(c, "_NET_FRAME_EXTENTS");
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = wid;
    request.type = atom(c, "_NET_REQUEST_FRAME_EXTENTS");
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&request));
    xcb_flush(c);

    // The window manager answers by setting the property; give it a moment.
    uint32_t e[4] = {0, 0, 0, 0};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(250);
    while (!readCardinals(c, wid, extentsAtom, e, 4)) {
        if (std::chrono::steady_clock::now() > deadline)
            return {};
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    return QMargins(static_cast<int>(e[0]), static_cast<int>(e[2]), static_cast<int>(e[1]),
                    static_cast<int>(e[3]));
}

void centreOnScreen(QWidget *window) {
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect display = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    const QMargins frame = frameExtents(window);
    const QSize outer = window->size().grownBy(frame);
    const TwipPoint at =
        centredTopLeft(display.width() * kTwipsPerPixel, display.height() * kTwipsPerPixel,
                       outer.width() * kTwipsPerPixel, outer.height() * kTwipsPerPixel);
    // Before the first show Qt places the client area, so step in by the frame.
    window->move(display.left() + twipsToPixel(at.left) + frame.left(),
                 display.top() + twipsToPixel(at.top) + frame.top());
}

} // namespace centre
