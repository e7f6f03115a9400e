#include "place.h"

#include "centre.h"
#include "x11.h"
#include "x11/monitors.h"
#include "x11/plumbing.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include <poll.h>
#include <xcb/randr.h>
#include <xcb/xcb.h>

namespace centre {

namespace {

// How long after its first show a window still follows a frame the window
// manager reports: long enough for one that decorates on mapping, short
// enough that a window the user has started to drag is left alone.
constexpr int kFollowAfterShowMs = 3000;

// How long a window waits, before its first show, for the frame of a window
// manager that says it answers a request for one: openbox, icewm, mutter and
// xfwm4 answer within a few milliseconds; one that has not answered by then
// is followed as one that reports the frame on mapping. fluxbox lists the
// request but never answers: the whole bound goes, while the splash shows.
constexpr std::chrono::milliseconds kFrameAnswerBound(150);

using x11::internAtom;
using x11::Reply;

// Reads the first count 32-bit values of a property; false when it is not set.
bool readCardinals(xcb_connection_t *c, xcb_window_t w, xcb_atom_t property, uint32_t *out,
                   int count) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, property, XCB_ATOM_ANY, 0, static_cast<uint32_t>(count)),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < count * 4)
        return false;
    std::memcpy(out, xcb_get_property_value(reply.get()), static_cast<std::size_t>(count) * 4);
    return true;
}

std::optional<FrameExtents> readExtents(xcb_connection_t *c, xcb_window_t w, xcb_atom_t atom) {
    uint32_t e[4] = {0, 0, 0, 0}; // left, right, top, bottom
    if (!readCardinals(c, w, atom, e, 4))
        return std::nullopt;
    return FrameExtents{double(e[0]), double(e[1]), double(e[2]), double(e[3])};
}

// A window manager that follows the desktop conventions names a check window
// on the root, and that window names itself; a name left behind by one that
// has gone points at nothing.
bool windowManagerRuns(xcb_connection_t *c, xcb_window_t root) {
    const xcb_atom_t check = internAtom(c, "_NET_SUPPORTING_WM_CHECK");
    uint32_t child = 0, self = 0;
    return readCardinals(c, root, check, &child, 1) && readCardinals(c, child, check, &self, 1) &&
           self == child;
}

// Whether the window manager lists _NET_REQUEST_FRAME_EXTENTS among what it
// supports: one that does not (kwin) may never answer, and is not waited for.
bool answersFrameRequests(xcb_connection_t *c, xcb_window_t root, xcb_atom_t request) {
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, internAtom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM, 0, 65536),
        nullptr));
    if (!reply || reply->format != 32 || request == XCB_ATOM_NONE)
        return false;
    const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    return std::find(atoms, atoms + count, request) != atoms + count;
}

void sendFrameRequest(xcb_connection_t *c, xcb_window_t id, xcb_window_t root, xcb_atom_t request) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

// Asks the window manager for the window's frame and waits for its answer, a
// change of _NET_FRAME_EXTENTS on the window, at most kFrameAnswerBound. The
// wait is on a connection of its own: the toolkit's connection has a reader of
// its own, and every event of it stays the toolkit's. The window's property
// changes are selected on that connection before the request goes out, and the
// property read after it, so an answer that comes at any time is seen. False
// where that connection cannot be made (the request then still has to go);
// frame empty where no answer came in time.
bool askAndWaitForFrame(xcb_window_t id, xcb_window_t root, xcb_atom_t extents, xcb_atom_t request,
                        std::optional<FrameExtents> &frame) {
    int screen = 0;
    xcb_connection_t *own = x11::connectQuietly(&screen);
    bool sameRoot = false;
    if (!xcb_connection_has_error(own))
        for (auto it = xcb_setup_roots_iterator(xcb_get_setup(own)); it.rem; xcb_screen_next(&it))
            sameRoot = sameRoot || it.data->root == root;
    if (!sameRoot) {
        xcb_disconnect(own);
        return false;
    }
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(own, id, XCB_CW_EVENT_MASK, &mask);
    sendFrameRequest(own, id, root, request);
    frame = readExtents(own, id, extents);
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline = clock::now() + kFrameAnswerBound;
    while (!frame && !xcb_connection_has_error(own)) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(own)) {
            const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
            const bool answer = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                                change->window == id && change->atom == extents &&
                                change->state == XCB_PROPERTY_NEW_VALUE;
            std::free(event);
            if (answer && (frame = readExtents(own, id, extents)))
                break;
        }
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (frame || left <= 0)
            break;
        pollfd ready{xcb_get_file_descriptor(own), POLLIN, 0};
        poll(&ready, 1, static_cast<int>(left));
    }
    xcb_disconnect(own);
    return true;
}

// WM_NORMAL_HINTS as ICCCM lays it out: 18 values, the flags first and the
// window gravity last.
constexpr int kNormalHintsLength = 18;
constexpr uint32_t kWinGravityFlag = 1u << 9;
constexpr int kWinGravityIndex = 17;

// Gives the window's WM_NORMAL_HINTS the given window gravity, keeping the
// rest of what the toolkit wrote; nothing where they are not set. They stay so
// once the window is framed: rewritten with the toolkit's gravity then, they
// would have kwin take the client's position for the frame's once more.
void setWinGravity(xcb_connection_t *c, xcb_window_t w, uint32_t gravity) {
    uint32_t hints[kNormalHintsLength] = {};
    if (!readCardinals(c, w, XCB_ATOM_WM_NORMAL_HINTS, hints, kNormalHintsLength))
        return;
    hints[0] |= kWinGravityFlag;
    hints[kWinGravityIndex] = gravity;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, kNormalHintsLength, hints);
}

// The X screen a window was created on: with two X screens it need not be the
// first.
const xcb_screen_t *screenOf(xcb_connection_t *c, xcb_window_t w) {
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, w), nullptr));
    if (!geometry)
        return nullptr;
    for (auto it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem; xcb_screen_next(&it))
        if (it.data->root == geometry->root)
            return it.data;
    return nullptr;
}

// The monitor a window goes to, as the X server names it now: its primary
// one, or the first where none is primary (RandR 1.5), in device pixels, and
// the toolkit's screen that shows it. The server is asked, not the toolkit,
// which may not have heard yet of a primary changed while the splash showed.
// The toolkit's primary screen where the server lists no monitor or has no
// RandR 1.5, or where no screen of the toolkit's shows the chosen one.
struct Target {
    const QScreen *screen;
    std::optional<Monitor> monitor;
};

Target targetOf(xcb_connection_t *c, const xcb_screen_t *x11) {
    const Target fallback{QGuiApplication::primaryScreen(), std::nullopt};
    if (!c || !x11)
        return fallback;
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return fallback;
    xcb_generic_error_t *error = nullptr; // before 1.5 the server has no such request
    Reply<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(
        c, xcb_randr_get_monitors(c, x11->root, 1 /* active ones */), &error));
    std::free(error);
    if (!reply)
        return fallback;
    std::vector<Monitor> monitors;
    for (const x11::MonitorRect &m :
         x11::monitorsOf(reply.get(), x11->width_in_pixels, x11->height_in_pixels))
        monitors.push_back({m.x, m.y, m.width, m.height, m.primary});
    const int chosen = chosenMonitor(monitors);
    if (chosen < 0)
        return fallback;
    // The toolkit keeps each screen's top-left corner in device pixels and
    // divides only its size by the screen's ratio.
    const Monitor &m = monitors[static_cast<std::size_t>(chosen)];
    for (const QScreen *screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        const double ratio = screen->devicePixelRatio();
        if (g.topLeft() == QPoint(m.x, m.y) && std::abs(g.width() * ratio - m.width) <= 1 &&
            std::abs(g.height() * ratio - m.height) <= 1)
            return {screen, m};
    }
    return {fallback.screen, m};
}

// The screen and the window in device pixels, as the centring takes them.
struct Sizes {
    QPoint origin; // the screen's top-left corner, the same in both kinds of pixel
    double screenWidth, screenHeight, clientWidth, clientHeight, ratio;
};

// x11 is the X screen of the window, where there is one; c its connection.
// The area is the monitor the X server names, cut to the X screen, in device
// pixels, which are exact: the toolkit's screens may not have heard yet of a
// change, may span the whole X screen where one monitor is smaller than it,
// and round their logical size at a ratio such as 1.5. The whole X screen
// where the server names no monitor on it; the toolkit's screen where there
// is no X screen.
Sizes sizesOf(const QWidget *window, xcb_connection_t *c, const xcb_screen_t *x11) {
    const Target target = targetOf(c, x11);
    const QScreen *screen = target.screen;
    const QRect display = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    // The toolkit measures in logical pixels, the window manager in device
    // pixels: work in device pixels, and let the formula round once. The
    // window takes the ratio of the screen it goes to.
    const double ratio = screen ? screen->devicePixelRatio() : window->devicePixelRatio();
    const auto device = [ratio](int logical) {
        return std::round(logical * ratio);
    };
    Sizes sizes{display.topLeft(),       device(display.width()),  device(display.height()),
                device(window->width()), device(window->height()), ratio};
    if (target.monitor) {
        sizes.origin = QPoint(target.monitor->x, target.monitor->y);
        sizes.screenWidth = target.monitor->width;
        sizes.screenHeight = target.monitor->height;
    } else if (x11) {
        sizes.origin = QPoint(0, 0);
        sizes.screenWidth = x11->width_in_pixels;
        sizes.screenHeight = x11->height_in_pixels;
    }
    return sizes;
}

// Moves the window so that its client area sits where its outer frame, the
// client grown by the given frame, is centred on the primary monitor.
void place(QWidget *window, FrameExtents frame, xcb_connection_t *c, const xcb_screen_t *x11) {
    const Sizes s = sizesOf(window, c, x11);
    const PixelPoint at = centredClientTopLeft(s.screenWidth, s.screenHeight, s.clientWidth,
                                               s.clientHeight, frame, s.ratio);
    const QPoint client = s.origin + QPoint(at.x, at.y);
    // move() takes the position of the outer frame as the toolkit knows it,
    // which before the first show may still be the client area: step by the
    // client area's own offset.
    if (client != window->geometry().topLeft())
        window->move(window->pos() + (client - window->geometry().topLeft()));
    // A hidden window's move stays with the widget until it shows, and the
    // toolkit may then map the native window without it: where it was created
    // and with no position in WM_NORMAL_HINTS, so that the window manager
    // places it by its own policy. Handing the position to the native window
    // now puts it in the hints (as the program's position) and on the X server
    // before the first map.
    if (QWindow *native = window->windowHandle(); native && !window->isVisible())
        native->setGeometry(window->geometry());
}

// The window's client area as the X server has it, and where the given frame
// centres it on the monitor the server names: all in device pixels and from
// the server's own sizes, which decide whether the window is placed again.
struct OnServer {
    int x, y;          // the client area's top-left corner now
    DevicePoint exact; // where the frame centres it
};

std::optional<OnServer> onServer(const QWidget *window, FrameExtents frame, xcb_connection_t *c,
                                 const xcb_screen_t *x11, xcb_window_t id) {
    const auto translated = xcb_translate_coordinates(c, id, x11->root, 0, 0);
    const auto size = xcb_get_geometry(c, id);
    Reply<xcb_translate_coordinates_reply_t> now(
        xcb_translate_coordinates_reply(c, translated, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, size, nullptr));
    if (!now || !geometry)
        return std::nullopt;
    const Target target = targetOf(c, x11);
    const Monitor area =
        target.monitor.value_or(Monitor{0, 0, x11->width_in_pixels, x11->height_in_pixels, true});
    const double ratio =
        target.screen ? target.screen->devicePixelRatio() : window->devicePixelRatio();
    const DevicePoint at = centredClientPosition(area.width, area.height, geometry->width,
                                                 geometry->height, frame, ratio);
    return OnServer{now->dst_x, now->dst_y, {area.x + at.x, area.y + at.y}};
}

bool within(const OnServer &s) {
    return std::abs(s.x - s.exact.x) <= 1 && std::abs(s.y - s.exact.y) <= 1;
}

// Follows one window until a while after its first show. Each time the
// window manager reports the frame, the window is placed again unless it is
// centred by that frame to a device pixel already (the toolkit's rounding at a
// ratio such as 1.5 may put it half a logical pixel off).
//
// The show event comes just before the native window is mapped, and the
// toolkit then maps it where the widget says, in logical pixels: the window is
// placed once more there, by what holds at that moment. The primary monitor
// may have changed while the splash showed, a window manager may have come or
// gone (one that has gone draws no frame, and the window is centred by its
// client area), and the toolkit may have settled its screens since the window
// was placed: at a scale above 1 on two monitors it can take a position the
// X server reports on one monitor by another's origin, and the widget then
// holds a position that the native window does not.
class Follower final : public QObject, public QAbstractNativeEventFilter {
public:
    Follower(QWidget *window, xcb_connection_t *c, const xcb_screen_t *screen, xcb_window_t id,
             xcb_atom_t extents)
        : QObject(window), m_window(window), m_connection(c), m_screen(screen), m_id(id),
          m_extents(extents) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        window->installEventFilter(this);
        // A hidden window whose native window moves to a screen of another
        // scale (the toolkit settling its screens while the splash shows) is
        // left holding the position its old screen gave it in the native
        // window (668,121 for 1335,242, from a monitor at 2 to one at 1), and
        // at its show the widget and its native window disagree: it would map
        // off by a quarter of its size (at 1436,318), then move. Placed again
        // at once, both agree on the screen it now has.
        if (QWindow *native = window->windowHandle())
            connect(native, &QWindow::screenChanged, this, [this] {
                if (!m_window || m_window->isVisible() || m_ending)
                    return;
                const FrameExtents frame =
                    windowManagerRuns(m_connection, m_screen->root)
                        ? readExtents(m_connection, m_id, m_extents).value_or(FrameExtents{})
                        : FrameExtents{};
                place(m_window, frame, m_connection, m_screen);
            });
    }
    ~Follower() override {
        mapped();
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override {
        if (type != "xcb_generic_event_t" || !m_window)
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        // Moved by the window manager once shown (openbox puts the client area
        // of a window larger than its monitor at the monitor's corner, the
        // title bar above it): placed again once the toolkit has taken the move
        // in, so that the widget knows where the window is.
        if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY && m_ending &&
            reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window == m_id) {
            QTimer::singleShot(0, this, [this] {
                // A window manager gone leaves its last frame extents behind.
                if (!m_window || !windowManagerRuns(m_connection, m_screen->root))
                    return;
                const std::optional<FrameExtents> frame =
                    readExtents(m_connection, m_id, m_extents);
                if (!frame)
                    return;
                const std::optional<OnServer> now =
                    onServer(m_window, *frame, m_connection, m_screen, m_id);
                if (now && !within(*now))
                    place(m_window, *frame, m_connection, m_screen);
            });
            return false;
        }
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (change->window != m_id || change->atom != m_extents ||
            change->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        const std::optional<FrameExtents> frame = readExtents(m_connection, m_id, m_extents);
        if (!frame)
            return false;
        const std::optional<OnServer> now =
            onServer(m_window, *frame, m_connection, m_screen, m_id);
        if (now && !within(*now))
            place(m_window, *frame, m_connection, m_screen);
        return false; // the toolkit reads the frame too
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        // Sent once the toolkit has mapped the native window.
        if (watched == m_window && event->type() == QEvent::ShowToParent)
            mapped();
        if (watched == m_window && event->type() == QEvent::Show && !m_ending) {
            // No frame where no window manager runs, or where it has not
            // reported one yet (one that frames the window on mapping).
            const FrameExtents frame =
                windowManagerRuns(m_connection, m_screen->root)
                    ? readExtents(m_connection, m_id, m_extents).value_or(FrameExtents{})
                    : FrameExtents{};
            place(m_window, frame, m_connection, m_screen);
            // The window is visible from the show event on, and its move has
            // gone to the native window; one that was not needed leaves the
            // native window where it may differ from the widget. The native
            // window also keeps the screen it was created on, which turns its
            // position into device pixels: where that position was handed
            // over before the toolkit knew the screen that shows it (a primary
            // moved during the splash), the window would map by the other
            // screen's origin and scale (x 2158 for 1134 at scale 2). It takes
            // the screen that shows its place, and the position again by it.
            if (QWindow *native = m_window->windowHandle()) {
                if (QScreen *shows = QGuiApplication::screenAt(m_window->geometry().center());
                    shows && shows != native->screen())
                    native->setScreen(shows);
                if (native->geometry() != m_window->geometry())
                    native->setGeometry(m_window->geometry());
            }
            if (windowManagerRuns(m_connection, m_screen->root) &&
                !answersFrameRequests(m_connection, m_screen->root,
                                      internAtom(m_connection, "_NET_REQUEST_FRAME_EXTENTS")))
                centreByGravityAtMap();
            m_ending = true;
            QTimer::singleShot(kFollowAfterShowMs, this, &QObject::deleteLater);
        }
        return false;
    }

private:
    // A window manager that neither answers nor lists the request for the
    // frame (kwin) frames the window only once it maps it, and puts the frame
    // where the hints put the client, whatever their gravity says of a
    // position that is the client's: the client would show one title bar low
    // and move just after. Centre gravity needs no frame: the client's centre
    // is where the frame's goes, and the client is centred already. The
    // toolkit writes the hints, its own gravity in them, just before it maps
    // the window, with nothing of the program's in between: the server is
    // held from the show event on, and the gravity rewritten once the toolkit
    // has mapped, before the window manager, held till then, reads a thing.
    void centreByGravityAtMap() {
        xcb_grab_server(m_connection);
        xcb_flush(m_connection);
        m_holding = true;
        // Let go however the show ends.
        QTimer::singleShot(0, this, [this] { mapped(); });
    }

    void mapped() {
        if (!m_holding)
            return;
        m_holding = false;
        setWinGravity(m_connection, m_id, XCB_GRAVITY_CENTER);
        xcb_ungrab_server(m_connection);
        xcb_flush(m_connection);
    }

    QPointer<QWidget> m_window;
    xcb_connection_t *m_connection;
    const xcb_screen_t *m_screen;
    xcb_window_t m_id;
    xcb_atom_t m_extents;
    bool m_ending = false;
    bool m_holding = false; // the server, from the show till the map
};

} // namespace

void centreOnScreen(QWidget *window) {
    xcb_connection_t *c = xcbConnection();
    if (!c) {
        place(window, {}, nullptr, nullptr); // no X11 window manager to ask
        return;
    }
    // The native window is created where the widget is. A window manager that
    // takes a window into its frame as soon as it is created (weston's) keeps
    // the place it was created at and ignores later moves until it maps it, so
    // it is created centred by its client area already.
    if (!window->testAttribute(Qt::WA_WState_Created))
        place(window, {}, nullptr, nullptr);
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_screen_t *screen = screenOf(c, id);
    if (!screen || window->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        place(window, {}, c, screen); // the client area is the whole window
        return;
    }
    const xcb_atom_t extents = internAtom(c, "_NET_FRAME_EXTENTS");
    new Follower(window, c, screen, id, extents);
    if (!windowManagerRuns(c, screen->root)) {
        place(window, {}, c, screen); // nothing frames it
        return;
    }
    if (const std::optional<FrameExtents> frame = readExtents(c, id, extents)) {
        place(window, *frame, c, screen);
        return;
    }

    // The best estimate until the window manager answers: no frame at all.
    place(window, {}, c, screen);
    const xcb_atom_t request = internAtom(c, "_NET_REQUEST_FRAME_EXTENTS");
    std::optional<FrameExtents> frame;
    if (!answersFrameRequests(c, screen->root, request) ||
        !askAndWaitForFrame(id, screen->root, extents, request, frame))
        sendFrameRequest(c, id, screen->root, request);
    else if (frame)
        place(window, *frame, c, screen);
}

} // namespace centre
