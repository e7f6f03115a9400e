#pragma once

// The pictures' pixels as the program carries them, written at build time by
// art-embed. No toolkit type here: the launcher shows the splash's pixels
// before the toolkit is loaded, from the art_splash_pixels library alone.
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

// The splash picture, Image1: 188 x 239 (embedded_splash.cpp, in the build tree).
extern const unsigned char kSplashBits[];
extern const EmbeddedPicture kEmbeddedSplash;

} // namespace art::detail
