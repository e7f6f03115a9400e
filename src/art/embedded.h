#pragma once

#include "pictures.h"
#include "splash_pixels.h"

#include <QRgb>

// The pictures as the program carries them: pixels drawn at build time by
// art-embed from the routines in this folder and compiled in as constant
// bytes (embedded_pictures.cpp, in the build tree).
namespace art::detail {

// One per art::Picture, in the order of the enumeration.
extern const EmbeddedPicture kEmbeddedPictures[std::size(kAllPictures)];

// The 32 x 32 icon: one palette index per pixel, rows top-down, and its
// 256-entry palette.
struct EmbeddedIcon {
    int width;
    int height;
    const unsigned char *indices;
    const QRgb *palette;
    int paletteSize;
};

extern const EmbeddedIcon kEmbeddedIcon;

} // namespace art::detail
