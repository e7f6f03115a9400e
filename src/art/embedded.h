#pragma once

#include "pictures.h"

#include <QRgb>

// The pictures as the program carries them: pixels drawn at build time by
// art-embed from the routines in this folder and compiled in as constant
// bytes (embedded_pictures.cpp, in the build tree).
namespace art::detail {

// A 24-bit picture: rows top-down, 3 bytes (red, green, blue) per pixel,
// each row filled out with zero bytes to a multiple of 4.
struct EmbeddedPicture {
    int width;
    int height;
    int bytesPerLine;
    const unsigned char *bits;
    const char *name; // see art::pictureName
};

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
