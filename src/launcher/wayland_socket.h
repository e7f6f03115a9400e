// The Wayland compositor's socket, found and tried as the toolkit would connect
// to it. No toolkit include: the launcher asks before it loads the toolkit,
// and the library again when QT_QPA_PLATFORM names Wayland.
#pragma once

#include <string>

namespace wayland_socket {

// WAYLAND_DISPLAY (or wayland-0) in XDG_RUNTIME_DIR, unless it is a path;
// empty where XDG_RUNTIME_DIR is needed and not set.
std::string path();

// Whether something listens there: the socket is connected to, not only
// looked at, as one left behind by a compositor that has gone takes no
// connection. Quick, and enough to choose a platform by.
bool accepts(const std::string &path);

// Whether a compositor answers there: connected to, and one round trip made,
// as the toolkit makes it first. A socket that accepts and then closes, or
// says nothing for seconds, or names no wl_compositor, answers no. (The
// toolkit goes on from a round trip that failed and crashes on its first
// window.)
bool answers(const std::string &path);

} // namespace wayland_socket
