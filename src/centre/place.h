#pragma once

class QWidget;

namespace centre {

// Moves a top-level window, before its first show, so that its outer frame is
// centred on the primary monitor, as the X server names it (RandR), or the
// toolkit's primary screen where the server names none. A window that is
// not frameless is placed once more at its first show, by the primary monitor,
// the window manager and the frame as they are then.
//
// The frame is the window manager's. Where one runs, the window asks it for
// the frame (_NET_REQUEST_FRAME_EXTENTS) and is placed at once by its client
// area; the window then moves to the centred position as soon as the window
// manager reports the frame. One that answers before the window is mapped has
// it in place before it shows; one that reports the frame only on mapping
// sees the window move once, just after it shows. Nothing waits for the
// answer. A frameless window, or one with no window manager, is centred by its
// client area, which is then its outer size.
void centreOnScreen(QWidget *window);

} // namespace centre
