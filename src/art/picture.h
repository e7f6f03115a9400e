#pragma once

#include <array>
#include <cstddef>

// The names of the guide's pictures, with no toolkit type: the control table
// (src/controls), the toolkit's window and the Windows window all name them.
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
    std::array<Picture, static_cast<std::size_t>(Picture::Boss) + 1> all{};
    for (std::size_t n = 0; n < all.size(); ++n)
        all[n] = static_cast<Picture>(n);
    return all;
}();

} // namespace art
