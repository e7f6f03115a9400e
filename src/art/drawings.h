#pragma once

#include "pictures.h"

#include <QImage>

// The drawing routines, one per kind of picture. They run at build time
// (art-embed) and in the tests; the program itself only carries their output.
namespace art::detail {

// The picture as its routine draws it, and the icon likewise (iconImage).
QImage drawn(Picture picture);

QImage shopMarker();
QImage treasureMarker();
QImage entranceMarker();
QImage exitMarker();
QImage chapterMap(int chapter); // 1 to 5
QImage blankPicture();
QImage bossPicture();
QImage splashPicture();
QImage iconImage();

} // namespace art::detail
