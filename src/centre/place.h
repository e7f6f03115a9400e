#pragma once

#include <QMargins>

class QWidget;

namespace centre {

// The window manager's frame around a top-level window that has not been
// shown yet (left, top, right, bottom), asked of the window manager itself.
// Zero on a frameless window or where no window manager runs.
QMargins frameExtents(QWidget *window);

// Moves a top-level window, before its first show, so that its outer frame is
// centred on the whole primary screen.
void centreOnScreen(QWidget *window);

} // namespace centre
