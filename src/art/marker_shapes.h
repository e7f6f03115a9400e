#pragma once

#include <array>
#include <string_view>

// The four marker shapes, shared by the legend pictures and the chapter maps.
// Each legend marker is 11 x 9 pixels: '#' is a black pixel, '.' the light
// grey ground. The drawing keeps a one-pixel margin, so it lies in columns 1
// to 9 and rows 1 to 7; the maps stamp that 9 x 7 middle in black.
namespace art::detail {

inline constexpr int kMarkerWidth = 11;
inline constexpr int kMarkerHeight = 9;

using MarkerRows = std::array<std::string_view, kMarkerHeight>;

// Eight-rayed star: full bars on row 4 and column 5, a 3 x 3 core, and four
// diagonal rays of two pixels.
inline constexpr MarkerRows kShopRows = {
    "...........", //
    "..#..#..#..", //
    "...#.#.#...", //
    "....###....", //
    ".#########.", //
    "....###....", //
    "...#.#.#...", //
    "..#..#..#..", //
    "...........", //
};

// Treasure chest from the front: the outline without its two top corners,
// and the lid line two rows below the top.
inline constexpr MarkerRows kTreasureRows = {
    "...........", //
    "..#######..", //
    ".#.......#.", //
    ".#########.", //
    ".#.......#.", //
    ".#.......#.", //
    ".#.......#.", //
    ".#########.", //
    "...........", //
};

// Capital E, seven pixels wide and tall, with a middle bar of five.
inline constexpr MarkerRows kEntranceRows = {
    "...........", //
    "..#######..", //
    "..#........", //
    "..#........", //
    "..#####....", //
    "..#........", //
    "..#........", //
    "..#######..", //
    "...........", //
};

// Capital X of single diagonal steps crossing at column 5, row 4, with
// two-pixel feet at its ends.
inline constexpr MarkerRows kExitRows = {
    "...........", //
    ".##.....##.", //
    "...#...#...", //
    "....#.#....", //
    ".....#.....", //
    "....#.#....", //
    "...#...#...", //
    ".##.....##.", //
    "...........", //
};

// A marker as drawn on a map: seven rows, all of one width.
inline constexpr int kMapMarkerHeight = 7;
using MapMarkerRows = std::array<std::string_view, kMapMarkerHeight>;

// The 9 x 7 middle of a legend marker, without its grey margin.
constexpr MapMarkerRows drawingOf(const MarkerRows &legend) {
    MapMarkerRows rows{};
    for (int row = 0; row < kMapMarkerHeight; ++row)
        rows[row] = legend[row + 1].substr(1, kMarkerWidth - 2);
    return rows;
}

} // namespace art::detail
