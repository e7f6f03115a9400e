#pragma once

#include <QImage>

#include <array>

// The guide's pictures. Every one of them is made by the program itself from
// data in this folder: no file, font or system resource is read, so they look
// the same on every machine. These functions return images and never touch a
// widget.
namespace art {

enum class Picture {
    Splash, // Image1, 188 x 239
    Shop,   // the legend markers, 11 x 9
    Treasure,
    Entrance,
    Exit,
    Blank, // the "Map not selected" picture, 113 x 128
    Chap1, // the chapter maps, 113 x 128
    Chap2,
    Chap3,
    Chap4,
    Chap5,
    Boss, // the chapter 3 boss, 113 x 128
};

// Every picture, in the order of the enumeration (Boss is its last).
inline constexpr auto kAllPictures = [] {
    std::array<Picture, static_cast<size_t>(Picture::Boss) + 1> all{};
    for (size_t n = 0; n < all.size(); ++n)
        all[n] = static_cast<Picture>(n);
    return all;
}();

// A 24-bit picture (QImage::Format_RGB888).
QImage render(Picture picture);

// A short file-name-like name for a picture ("splash", "chap2", ...), carried
// with its pixels.
const char *pictureName(Picture picture);

// The program icon: 32 x 32, 8 bits per pixel with a 256-entry palette.
QImage icon();

} // namespace art
