#pragma once

namespace ui {

// The look every window of the guide shares: the classic style, whose group
// boxes carry their caption in the top edge, and the interface font, a
// sans-serif face at 8 points (13 px lines at 96 dpi). No control sets a font
// or colour of its own.
void applyLook();

} // namespace ui
