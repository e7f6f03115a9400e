#pragma once

class FrmMain;

namespace app {

// The main window, built hidden while the splash shows: the shared look, the
// window with its controls, pictures and menus, centred, so that showing it
// takes little more than mapping it. It has no owner and deletes itself when
// it closes.
FrmMain *buildMainWindow();

// The second half of the splash's timer step: the main window on the screen,
// modeless and with no owner.
void showMainWindow(FrmMain *main);

} // namespace app
