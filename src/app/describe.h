// Tells the toolkit who the program is, from identity.h.
#pragma once

namespace app {

// Sets the application's name (the class half of every window's WM_CLASS),
// version and desktop file name (the Wayland app id, and the
// entry desktops match the windows to). Call it before the first window is
// created.
void describeApplication();

} // namespace app
