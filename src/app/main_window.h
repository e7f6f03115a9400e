#pragma once

class FrmMain;

namespace app {

// The main window, built hidden while the splash shows: the shared look, the
// window with its controls, pictures and menus, centred, so that showing it
// takes little more than mapping it. It has no owner and deletes itself when
// it closes.
FrmMain *buildMainWindow();

// The program's quit setting: it does not end when its last window closes, as
// the toolkit would have it (at the hand-over no window is left for a moment);
// the main window ends it when it closes, and Exit does.
void setQuitSetting();

} // namespace app
