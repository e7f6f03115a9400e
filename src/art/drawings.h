#pragma once

#include "pictures.h"

#include <QImage>

// The drawing routines, one per kind of picture. They run at build time
// (art-embed) and in the tests; the program itself only carries their output.
namespace art::detail {

QImage shopMarker();
QImage treasureMarker();
QImage entranceMarker();
QImage exitMarker();
QImage chapterMap(int chapter); // 1 to 5
QImage blankPicture();
QImage bossPicture();
QImage splashPicture();
QImage iconImage();
template <int chapter> QImage chapterMap() {
    return chapterMap(chapter);
}

// Every picture with its name and the routine that draws it, in the order of
// the enumeration.
struct PictureRoutine {
    Picture picture;
    const char *name;
    QImage (*draw)();
};
inline constexpr PictureRoutine kPictureRoutines[] = {
    {Picture::Splash, "splash", splashPicture},
    {Picture::Shop, "shop", shopMarker},
    {Picture::Treasure, "treasure", treasureMarker},
    {Picture::Entrance, "entrance", entranceMarker},
    {Picture::Exit, "exit", exitMarker},
    {Picture::Blank, "blank", blankPicture},
    {Picture::Chap1, "chap1", chapterMap<1>},
    {Picture::Chap2, "chap2", chapterMap<2>},
    {Picture::Chap3, "chap3", chapterMap<3>},
    {Picture::Chap4, "chap4", chapterMap<4>},
    {Picture::Chap5, "chap5", chapterMap<5>},
    {Picture::Boss, "boss", bossPicture},
};
static_assert(std::size(kPictureRoutines) == std::size(kAllPictures));
static_assert(
    [] {
        for (size_t n = 0; n < std::size(kPictureRoutines); ++n)
            if (kPictureRoutines[n].picture != kAllPictures[n])
                return false;
        return true;
    }(),
    "kPictureRoutines lists the pictures in the order of the enumeration");

// The picture as its routine draws it, and the icon likewise (iconImage).
inline QImage drawn(Picture picture) {
    const auto index = static_cast<size_t>(picture);
    return index < std::size(kPictureRoutines) ? kPictureRoutines[index].draw() : QImage();
}

} // namespace art::detail
