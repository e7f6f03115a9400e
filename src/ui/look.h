#pragma once

class QImage;
class QPixmap;

namespace ui {

// The look every window of the guide shares: the classic style, whose group
// boxes carry their caption in the top edge, and the interface font, a
// sans-serif face at 8 points (13 px lines at 96 dpi). No control sets a font
// or colour of its own. The style carries the mends for the toolkit's menu
// faults (qt_workarounds.h).
void applyLook();

// A picture as a pixmap for a screen of the given device pixel ratio. At a
// ratio above 1 each picture pixel becomes a block of screen pixels of its own
// colour, where drawing the picture at its natural size would smooth it.
QPixmap crispPixmap(const QImage &picture, double ratio);

} // namespace ui
