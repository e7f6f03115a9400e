// The icon at every size a desktop asks for, made from the one 32 x 32 icon
// without smoothing, so that every edge stays as sharp as in the original.
#pragma once

#include "identity/version.h"

#include <QImage>

#include <array>

namespace art {

// The sizes installed under the icon theme and carried by the main window, set
// in the top-level CMakeLists.txt.
inline constexpr std::array kIconSizes = {QUORVANE_ICON_SIZES};

// The icon at size x size pixels, ARGB32. Each icon pixel becomes a k x k
// block for the largest whole k that fits (64, 128 and 256 are filled; 48
// holds the icon once). Below 32 the icon is first halved, each 2 x 2 block
// becoming one of its own colours, picked so that thin black lines and the
// small spots of colour survive (16 is filled by it). What does not fill the
// size sits in the middle of a transparent square. Every opaque pixel is a
// colour of the icon's palette.
QImage iconAt(int size);

} // namespace art
