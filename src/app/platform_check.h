// What keeps the toolkit from starting or from drawing, found before it would
// abort or draw nothing: each is one line for standard error, and the guide
// ends with status 1.
#pragma once

#include <optional>
#include <string>

namespace app {

// Before the application object: the platforms QT_QPA_PLATFORM names, in
// order, each looked at as far as can be told without starting it (its plugin
// installed; for Wayland, a compositor answering at its socket). Nothing where
// one of them can start or the first is X11, whose server the launcher has
// reached already; else why the first cannot.
std::optional<std::string> platformProblem();

// Once the application runs on X11: whether the toolkit can draw on the X
// screen's default visual. It draws on TrueColor visuals only; on any other
// (an 8-bit PseudoColor screen, as some VNC desktops have) every window stays
// black.
std::optional<std::string> visualProblem();

// Once the application runs on X11, where the launcher showed no splash (and
// so read none of the server's resources): the whole line, naming the value,
// where Xft.dpi in the resources, with QT_SCALE_FACTOR, makes a scale no
// display can use. The toolkit would show no window at all, and never end.
std::optional<std::string> resourcesProblem();

// Once the application runs on Wayland: whether the compositor has closed the
// toolkit's connection while the application object was made (one that
// answered the guide's own check a moment before). The toolkit goes on with no
// compositor bound, and its first window would crash it.
std::optional<std::string> waylandConnectionProblem();

} // namespace app
