// The toolkit's platform, settled by the launcher before it shows anything.
// No toolkit include.
#pragma once

namespace launcher::platform {

enum class Choice {
    Named,   // QT_QPA_PLATFORM names it: the user's choice, left as it is
    X11,     // DISPLAY names an X server: X11, also in a Wayland session
    Wayland, // only a Wayland display is named
    Default  // nothing is named: the toolkit's own default, X11
};

// Where the user has named no platform (QT_QPA_PLATFORM unset or empty), the
// guide runs on X11 wherever DISPLAY names an X server, a Wayland session
// included: its XWayland server gives the windows the design's placement, the
// window manager's decoration asked for by their hints and the launcher's
// splash, none of which Wayland offers a client. Where only a Wayland display
// is named (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE=wayland), it runs on
// Wayland. QT_QPA_PLATFORM=wayland gives native Wayland.
Choice settle();

// The value for QT_QPA_PLATFORM, which the toolkit reads, that the choice
// asks for; null where the environment is left as it is.
const char *platformFor(Choice chosen);

// Called when the X server named in DISPLAY does not answer: whether to take
// Wayland instead, as the launcher chose X11 itself and a Wayland display is
// named too.
bool fallsBackToWayland(Choice chosen);

} // namespace launcher::platform
