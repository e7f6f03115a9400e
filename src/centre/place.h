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
// the frame (_NET_REQUEST_FRAME_EXTENTS). One that lists that request among
// what it supports is waited for, briefly (on a connection of its own), and the
// window is placed by the frame it answers with, before anything else of the
// start goes on. Otherwise, or where the answer is late, the window is placed
// at once by its client area and moves to the centred position as soon as the
// window manager reports the frame: before it shows where the answer comes
// before the first map, once just after it shows where the window manager
// reports the frame only on mapping (fluxbox). One that does not list the
// request (kwin) is given centre gravity in the window's size hints as it
// maps, which centres the frame whatever its size. A frameless window, or
// one with no window manager, is centred by its client area, which is then
// its outer size.
void centreOnScreen(QWidget *window);

} // namespace centre
