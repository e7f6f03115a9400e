#include "early_splash.h"

#include "art/splash_pixels.h"
#include "centre/centre.h"
#include "identity/identity.h"
#include "launcher/primary_monitor.h"
#include "launcher/scale_settings.h"
#include "x11/monitors.h"
#include "x11/plumbing.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace launcher {

namespace {

// FrmIntro: 2820 x 3555 twips. Image1 is two rows taller; they are never shown.
constexpr int kWidth = 188;
constexpr int kHeight = 237;
constexpr std::string_view kTitle = "Quorvane";

// WM_CLASS as the toolkit gives the main window: the instance is RESOURCE_NAME
// or else the program's name without its directory, the class is the
// application's; each ends with a zero byte.
std::string windowClass(const char *argv0) {
    const char *resourceName = std::getenv("RESOURCE_NAME");
    std::string instance = resourceName && *resourceName ? resourceName : argv0 ? argv0 : "";
    if (!(resourceName && *resourceName))
        instance.erase(0, instance.rfind('/') + 1);
    if (instance.empty())
        instance = identity::windowInstance;
    return instance + '\0' + identity::windowClass + '\0';
}

bool isSet(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

bool setOtherThan(const char *name, std::string_view neutral) {
    const char *value = std::getenv(name);
    return value && *value && value != neutral;
}

// The toolkit's platform: the first of QT_QPA_PLATFORM's entries, X11 when
// none is named.
bool platformIsXcb() {
    const char *named = std::getenv("QT_QPA_PLATFORM");
    if (!named || !*named)
        return true;
    const std::string_view first = std::string_view(named).substr(0, std::strcspn(named, ";"));
    return first.substr(0, first.find(':')) == "xcb";
}

// The whole-number scale the toolkit draws at, as its own settings give it:
// QT_SCALE_FACTOR 1, 2 or 3 and no other scale setting. The launcher draws its
// splash at such a scale as the toolkit draws its own, each picture pixel a
// block of scale x scale; 0 where the toolkit would scale by another factor,
// or by one the launcher does not read, and is left to show the splash.
int wholeScale() {
    if (isSet("QT_SCREEN_SCALE_FACTORS") || setOtherThan("QT_FONT_DPI", "96") ||
        setOtherThan("QT_USE_PHYSICAL_DPI", "0"))
        return 0;
    const double value = scale::environmentFactor();
    for (int whole = 1; whole <= 3; ++whole)
        if (value == whole)
            return whole;
    return 0;
}

const xcb_visualtype_t *rootVisual(const xcb_setup_t *setup, const xcb_screen_t &screen) {
    for (auto depths = xcb_screen_allowed_depths_iterator(&screen);
         depths.rem && x11::inSetup(setup, depths.data, sizeof *depths.data);
         xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data);
             visuals.rem && x11::inSetup(setup, visuals.data, sizeof *visuals.data);
             xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen.root_visual)
                return visuals.data;
    return nullptr;
}

// The bits per pixel the server uses for pixmaps of the given depth.
int bitsPerPixel(const xcb_setup_t *setup, uint8_t depth) {
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup);
         formats.rem && x11::inSetup(setup, formats.data, sizeof *formats.data);
         xcb_format_next(&formats))
        if (formats.data->depth == depth)
            return formats.data->bits_per_pixel;
    return 0;
}

// Rows 0 to 236 of Image1 as 32-bit pixels of a 24-bit true-colour screen
// (red in bits 16 to 23), in the server's byte order, each picture pixel a
// block of scale x scale screen pixels.
std::vector<uint8_t> splashPixels(bool mostSignificantFirst, int scale) {
    const art::detail::EmbeddedPicture &picture = art::detail::kEmbeddedSplash;
    const std::size_t rowBytes = static_cast<std::size_t>(kWidth) * scale * 4;
    std::vector<uint8_t> pixels(rowBytes * kHeight * scale);
    uint8_t *out = pixels.data();
    for (int y = 0; y < kHeight; ++y) {
        const uint8_t *row = out;
        const uint8_t *in = picture.bits + static_cast<std::size_t>(y) * picture.bytesPerLine;
        for (int x = 0; x < kWidth; ++x, in += 3)
            for (int repeat = 0; repeat < scale; ++repeat, out += 4) {
                if (mostSignificantFirst) {
                    out[0] = 0, out[1] = in[0], out[2] = in[1], out[3] = in[2];
                } else {
                    out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 0;
                }
            }
        for (int repeat = 1; repeat < scale; ++repeat, out += rowBytes)
            std::memcpy(out, row, rowBytes);
    }
    return pixels;
}

enum Atom {
    Utf8String,
    NetWmName,
    NetWmWindowType,
    NetWmWindowTypeSplash,
    NetWmPid,
    MotifWmHints,
    WmProtocols,
    WmDeleteWindow,
    AtomCount
};
constexpr std::array<const char *, AtomCount> kAtomNames = {
    "UTF8_STRING", "_NET_WM_NAME",        "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_SPLASH",
    "_NET_WM_PID", x11::motif::kAtomName, "WM_PROTOCOLS",        "WM_DELETE_WINDOW"};
using Atoms = std::array<xcb_atom_t, AtomCount>;

// -- the steps of EarlySplash::show, in their order ------------------------------

} // namespace

// A negative screen number is no screen: libxcb lets it by.

const xcb_screen_t *screenAt(const xcb_setup_t *setup, int screenNumber) {
    if (screenNumber < 0)
        return nullptr;
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem; ++i) {
        // A screen's length comes from its depths, and theirs from their visuals.
        if (!x11::inSetup(setup, screens.data, sizeof *screens.data))
            return nullptr;
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths))
            if (!x11::inSetup(setup, depths.data, sizeof *depths.data))
                return nullptr;
        xcb_screen_next(&screens);
    }
    return screens.rem && x11::inSetup(setup, screens.data, sizeof *screens.data) ? screens.data
                                                                                  : nullptr;
}

namespace {

// The picture is put up as it is on a 24-bit true-colour screen, the kind the
// toolkit draws on too; anything else is left to the toolkit.
bool drawsAsTheToolkitDoes(const xcb_setup_t *setup, const xcb_screen_t &screen) {
    const xcb_visualtype_t *visual = rootVisual(setup, screen);
    return visual && screen.root_depth == 24 && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
           visual->red_mask == 0xff0000 && visual->green_mask == 0xff00 &&
           visual->blue_mask == 0xff && bitsPerPixel(setup, 24) == 32;
}

// The splash picture, rows 0 to 236, into a new pixmap on the server.
xcb_pixmap_t uploadPicture(xcb_connection_t *c, const xcb_setup_t *setup, xcb_window_t root,
                           int scale) {
    const int width = kWidth * scale;
    const int height = kHeight * scale;
    const xcb_pixmap_t pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, 24, pixmap, root, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(height));
    const xcb_gcontext_t gc = xcb_generate_id(c);
    xcb_create_gc(c, gc, pixmap, 0, nullptr);
    const std::vector<uint8_t> pixels =
        splashPixels(setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST, scale);
    // In bands of rows that each fit in one request.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    const int bandRows = static_cast<int>((setup->maximum_request_length * 4u - 24u) / rowBytes);
    for (int y = 0; y < height; y += bandRows) {
        const int rows = std::min(bandRows, height - y);
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, static_cast<uint16_t>(width),
                      static_cast<uint16_t>(rows), 0, static_cast<int16_t>(y), 0, 24,
                      static_cast<uint32_t>(rows * rowBytes), pixels.data() + y * rowBytes);
    }
    xcb_free_gc(c, gc);
    return pixmap;
}

// Centred on the primary monitor by its outer size, which is its own: it has
// no border. At a scale above 1 the place is the toolkit's: a whole logical
// pixel from the monitor's corner, which stays where it is.
centre::PixelPoint centredOn(const MonitorArea &monitor, int scale) {
    const centre::PixelPoint at = centre::centredClientTopLeft(
        monitor.width, monitor.height, kWidth * scale, kHeight * scale, {}, scale);
    return {monitor.x + at.x * scale, monitor.y + at.y * scale};
}

// The window, not yet mapped, with the picture as its background. No event
// mask: the splash selects no input at all.
xcb_window_t createWindow(xcb_connection_t *c, const xcb_screen_t &screen, xcb_pixmap_t picture,
                          centre::PixelPoint at, int scale) {
    const xcb_window_t window = xcb_generate_id(c);
    const uint32_t values[] = {picture};
    xcb_create_window(c, 24, window, screen.root, static_cast<int16_t>(at.x),
                      static_cast<int16_t>(at.y), static_cast<uint16_t>(kWidth * scale),
                      static_cast<uint16_t>(kHeight * scale), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen.root_visual, XCB_CW_BACK_PIXMAP, values);
    return window;
}

// The whole-number scale the resources give the toolkit's windows: Xft.dpi
// 192 or 288 (a scaled desktop session) is 2 or 3, none or up to 96 is 1; any
// other value is 0, a scale the launcher leaves to the toolkit. *dpi is the
// Xft.dpi read, 0 for none.
int resourcesScale(xcb_connection_t *c, xcb_window_t root, xcb_get_property_cookie_t asked,
                   int *dpi) {
    const std::string resources = x11::wholeResources(c, root, asked);
    *dpi = scale::xftDpi(resources);
    // The toolkit scales by no less than 1.
    if (*dpi <= 96)
        return 1;
    return *dpi % 96 == 0 && *dpi / 96 <= 3 ? *dpi / 96 : 0;
}

// Names, class, type, hints and owner: what window managers and desktops read.
void writeProperties(xcb_connection_t *c, xcb_window_t w, const Atoms &atoms, centre::PixelPoint at,
                     int scale, const char *argv0) {
    auto put = [c, w](xcb_atom_t property, xcb_atom_t type, uint8_t format, std::size_t count,
                      const void *data) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, format,
                            static_cast<uint32_t>(count), data);
    };
    put(XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, kTitle.size(), kTitle.data());
    put(atoms[NetWmName], atoms[Utf8String], 8, kTitle.size(), kTitle.data());
    const std::string wmClass = windowClass(argv0);
    put(XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, wmClass.size(), wmClass.data());
    // Splash type: no title bar, no taskbar button.
    put(atoms[NetWmWindowType], XCB_ATOM_ATOM, 32, 1, &atoms[NetWmWindowTypeSplash]);
    // No decorations, for window managers that go by these hints alone.
    put(atoms[MotifWmHints], atoms[MotifWmHints], 32, x11::motif::kNoDecorations.size(),
        x11::motif::kNoDecorations.data());
    // Neither moved nor resized: placed where asked, one fixed size.
    uint32_t sizeHints[18] = {};
    sizeHints[0] = 1 /* USPosition */ | 2 /* USSize */ | 16 /* PMinSize */ | 32 /* PMaxSize */;
    sizeHints[1] = static_cast<uint32_t>(at.x), sizeHints[2] = static_cast<uint32_t>(at.y);
    sizeHints[3] = sizeHints[5] = sizeHints[7] = static_cast<uint32_t>(kWidth * scale);
    sizeHints[4] = sizeHints[6] = sizeHints[8] = static_cast<uint32_t>(kHeight * scale);
    put(XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, sizeHints);
    const uint32_t wmHints[9] = {1 /* InputHint */ | 2 /* StateHint */, 1, 1 /* Normal */};
    put(XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wmHints);
    // A close request comes as a message that nobody reads: it changes nothing.
    // Without the protocol a window manager would end the connection instead.
    put(atoms[WmProtocols], XCB_ATOM_ATOM, 32, 1, &atoms[WmDeleteWindow]);
    const uint32_t pid = static_cast<uint32_t>(getpid());
    put(atoms[NetWmPid], XCB_ATOM_CARDINAL, 32, 1, &pid);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0)
        put(XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, 8, std::strlen(host), host);
}

} // namespace

bool earlySplashWanted() {
    // A Wayland session is no matter: the toolkit goes to the same X server
    // (its XWayland) wherever it is told xcb or is told nothing.
    return isSet("DISPLAY") && platformIsXcb() && wholeScale() != 0;
}

EarlySplash::Outcome EarlySplash::show(const char *argv0, std::unique_ptr<EarlySplash> &splash,
                                       int *dpi) {
    int screenNumber = 0;
    xcb_connection_t *c = x11::connectQuietly(&screenNumber);
    if (const int error = xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        // libxcb refuses a screen number past the server's last.
        return error == XCB_CONN_CLOSED_INVALID_SCREEN ? Outcome::NoSuchScreen : Outcome::NoServer;
    }
    std::unique_ptr<EarlySplash> made(new EarlySplash);
    made->m_x = c; // from here on, whatever is made goes with `made` unless it is shown
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_screen_t *screen = screenAt(setup, screenNumber);
    if (!screen)
        return Outcome::NoSuchScreen;
    if (!drawsAsTheToolkitDoes(setup, *screen))
        return Outcome::NotSuitable;
    PendingMonitors::prefetch(c); // goes out with the picture

    // Everything goes out in one go, answered by one round trip: the picture,
    // the monitors, the atoms, and the resources that could scale the toolkit's
    // windows; then the window, centred on the primary monitor, with the
    // picture as its background.
    const int named = wholeScale();
    made->m_pixmap = uploadPicture(c, setup, screen->root, named);
    PendingMonitors monitors(c, screen->root);
    x11::PendingAtoms<AtomCount> pendingAtoms(c, kAtomNames);
    const xcb_get_property_cookie_t resources = x11::askForResources(c, screen->root);
    const MonitorArea monitor = monitors.primary(*screen);
    if (monitors.malformed())
        return Outcome::Malformed;
    // The toolkit multiplies its own scale by the resources' (Xft.dpi).
    int read = 0;
    const int scale = named * resourcesScale(c, screen->root, resources, &read);
    if (dpi)
        *dpi = read;
    if (scale::dpiProblem(read))
        return Outcome::UnusableDpi;
    if (scale == 0 || scale > 3)
        return Outcome::NotSuitable; // the picture goes with `made`, never seen
    if (scale != named) {            // a scaled session: the picture again, in larger blocks
        xcb_free_pixmap(c, made->m_pixmap);
        made->m_pixmap = uploadPicture(c, setup, screen->root, scale);
    }
    const centre::PixelPoint at = centredOn(monitor, scale);
    made->m_window = createWindow(c, *screen, made->m_pixmap, at, scale);
    made->m_created = std::chrono::steady_clock::now();

    const Atoms atoms = pendingAtoms.wait();
    writeProperties(c, made->m_window, atoms, at, scale, argv0);
    xcb_map_window(c, made->m_window);
    xcb_flush(c);
    splash = std::move(made);
    return Outcome::Shown;
}

EarlySplash::~EarlySplash() {
    unload();
}

void EarlySplash::unload() {
    if (!m_x)
        return;
    if (m_window)
        xcb_destroy_window(m_x, m_window);
    if (m_pixmap)
        xcb_free_pixmap(m_x, m_pixmap);
    xcb_flush(m_x);
    xcb_disconnect(m_x);
    m_x = nullptr;
}

int EarlySplash::connectionFd() const {
    return m_x ? xcb_get_file_descriptor(m_x) : -1;
}

bool EarlySplash::connectionLost() {
    if (!m_x)
        return false;
    // A close request, say: nobody reads it.
    while (x11::Reply<xcb_generic_event_t>(xcb_poll_for_event(m_x)))
        continue;
    return xcb_connection_has_error(m_x) != 0;
}

} // namespace launcher
