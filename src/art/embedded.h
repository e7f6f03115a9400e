#pragma once

#include "picture.h"
#include "splash_pixels.h"

#include <cstdint>
#include <iterator>

// The pictures as the program carries them: pixels drawn at build time by
// art-embed from the routines in this folder and compiled in as constant
// bytes (embedded_pictures.cpp, in the build tree). No toolkit type here:
// the Windows edition compiles the same bytes.
namespace art::detail {

// One per art::Picture, in the order of the enumeration.
extern const EmbeddedPicture kEmbeddedPictures[std::size(kAllPictures)];

// The 32 x 32 icon: one palette index per pixel, rows top-down, and its
// 256-entry palette.
struct EmbeddedIcon {
    int width;
    int height;
    const unsigned char *indices;
    const std::uint32_t *palette; // 0xAARRGGBB, as the toolkit's QRgb
    int paletteSize;
};

extern const EmbeddedIcon kEmbeddedIcon;

} // namespace art::detail
