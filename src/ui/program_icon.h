// The main window's icon: the program icon at every size it is installed in.
#pragma once

#include <QIcon>

namespace ui {

// One pixmap per size of art::kIconSizes, so that the window manager and the
// taskbar pick the size they show rather than scale one.
QIcon programIcon();

} // namespace ui
