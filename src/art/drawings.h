#pragma once

#include <QImage>

// The drawing routines behind art::render, one per kind of picture.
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

} // namespace art::detail
