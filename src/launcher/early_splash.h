#pragma once

#include <chrono>
#include <memory>
#include <string_view>

struct xcb_connection_t;
struct xcb_setup_t;
struct xcb_screen_t;

// The splash window FrmIntro as the launcher shows it, before the toolkit is
// loaded: a plain X11 window made with xcb, whose background is the splash
// picture held by the X server, so that the server itself draws it on every
// expose while the toolkit loads. No toolkit include.
namespace launcher {

// Whether the launcher shows the splash itself: the toolkit will use the same
// X display at a whole-number scale of 1, 2 or 3 (DISPLAY set, xcb or no
// platform named, QT_SCALE_FACTOR 1, 2 or 3 and no other scale setting), in an
// X11 session or a Wayland one (its XWayland). Everywhere else the toolkit
// shows the splash; show() also leaves it to the toolkit where the server's
// Xft.dpi makes the scale another.
bool earlySplashWanted();

// The screen the display name picks (DISPLAY=:0.1 is the second), or null
// where the server has no such screen, or where its setup ends before it.
const xcb_screen_t *screenAt(const xcb_setup_t *setup, int screenNumber);

class EarlySplash {
public:
    enum class Outcome {
        Shown,
        NoServer,     // no X server answers at DISPLAY
        NoSuchScreen, // it answers, but has no screen of the number DISPLAY names
        NotSuitable,  // the server's screen or resources ask for the toolkit's splash
        Malformed,    // the server's monitor list claims more than its reply holds
        UnusableDpi   // the resources' Xft.dpi makes a scale no display can use
    };

    // Connects to DISPLAY and shows the splash, centred on the primary monitor
    // at the toolkit's whole-number scale; *splash holds it when
    // the outcome is Shown. argv0 is the program's name, as the toolkit gets it.
    // *dpi, where given, gets the resources' Xft.dpi (0 for none).
    static Outcome show(const char *argv0, std::unique_ptr<EarlySplash> &splash,
                        int *dpi = nullptr);

    ~EarlySplash();
    EarlySplash(const EarlySplash &) = delete;
    EarlySplash &operator=(const EarlySplash &) = delete;

    // When the window was created: the splash's timer counts from here.
    std::chrono::steady_clock::time_point created() const { return m_created; }

    // Destroys the window, frees its picture and closes the connection. Only
    // the first call does anything.
    void unload();

    // The connection's socket, readable whenever the server sends something or
    // closes the connection; -1 once the splash is unloaded.
    int connectionFd() const;
    // Reads and drops what the server sent; true when the connection is lost
    // (the splash's client killed, the server gone).
    bool connectionLost();

private:
    EarlySplash() = default;

    xcb_connection_t *m_x = nullptr;
    unsigned m_window = 0;
    unsigned m_pixmap = 0;
    std::chrono::steady_clock::time_point m_created;
};

} // namespace launcher
