/*
 * Turns the character drawings of the four legend markers into pixel images through one shared
 * converter, building a new image at each call.
 */
#include "drawings.h"
#include "marker_shapes.h"

namespace art::detail {

namespace {

// Turns a marker's rows of characters into its 24-bit picture.
QImage fromRows(const MarkerRows &rows) {
    QImage image(kMarkerWidth, kMarkerHeight, QImage::Format_RGB888);
    for (int y = 0; y < kMarkerHeight; ++y) {
        // Each row asks for its own start because scan lines are padded to four bytes: 11 pixels
        // take 33 bytes of 36.
        uchar *pixel = image.scanLine(y);
        for (int x = 0; x < kMarkerWidth; ++x) {
            const uchar level = rows[y][x] == '#' ? 0 : 192;
            *pixel++ = level;
            *pixel++ = level;
            *pixel++ = level;
        }
    }
    return image;
}

} // namespace

QImage shopMarker() {
    return fromRows(kShopRows);
}
QImage treasureMarker() {
    return fromRows(kTreasureRows);
}
QImage entranceMarker() {
    return fromRows(kEntranceRows);
}
QImage exitMarker() {
    return fromRows(kExitRows);
}

} // namespace art::detail
