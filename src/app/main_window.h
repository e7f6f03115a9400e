#pragma once

class FrmMain;

namespace app {

// The main window, built hidden while the splash shows: the shared look, the
// window with its controls, pictures and menus, centred, so that showing it
// takes little more than mapping it. It has no owner and deletes itself when
// it closes.
FrmMain *buildMainWindow();

} // namespace app
