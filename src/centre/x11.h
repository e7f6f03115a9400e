#pragma once

struct xcb_connection_t;

namespace centre {

// The X connection the toolkit draws through, or nullptr where its platform is
// not xcb (offscreen, minimal, Wayland) or has no live connection. Every xcb
// call and every X11 window property on the toolkit's side goes through this:
// an xcb call on a connection that is not there crashes.
xcb_connection_t *xcbConnection();

} // namespace centre
