#include "icon_sizes.h"

#include "pictures.h"

#include <algorithm>
#include <array>

namespace art {

namespace {

// How much one pixel of a colour counts when a 2 x 2 block is halved. Thin
// features are worth more than the areas around them, so that a one-pixel
// outline, the eye's pupil and the red of the cheek still show at 16 px;
// between equal counts the colour that comes first in the palette wins, and
// black is entry 0. The palette is the icon's own: entry 0 black, 4 red,
// 5 white, 9 blue.
int weight(QRgb colour) {
    if (colour == qRgb(0, 0, 0))
        return 3;
    if (colour == qRgb(0, 0, 255) || colour == qRgb(255, 0, 0))
        return 4;
    return 2;
}

// The icon halved: 16 x 16, one palette index per 2 x 2 block, the icon's
// palette.
QImage halvedIcon() {
    const QImage icon = art::icon();
    QImage half(icon.width() / 2, icon.height() / 2, QImage::Format_Indexed8);
    half.setColorTable(icon.colorTable());
    for (int y = 0; y < half.height(); ++y) {
        for (int x = 0; x < half.width(); ++x) {
            std::array<int, 256> score{};
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const int index = icon.pixelIndex(2 * x + dx, 2 * y + dy);
                    score[index] += weight(icon.color(index));
                }
            const auto best = std::max_element(score.begin(), score.end());
            half.setPixel(x, y, static_cast<uint>(best - score.begin()));
        }
    }
    return half;
}

} // namespace

QImage iconAt(int size) {
    const QImage icon = art::icon();
    const QImage base = size < icon.width() ? halvedIcon() : icon;
    const int scale = size / base.width();
    const int offset = (size - base.width() * scale) / 2;
    QImage canvas(size, size, QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    const QList<QRgb> colours = base.colorTable();
    for (int y = 0; y < base.height() * scale; ++y) {
        const uchar *indices = base.constScanLine(y / scale);
        auto *line = reinterpret_cast<QRgb *>(canvas.scanLine(offset + y)) + offset;
        for (int x = 0; x < base.width() * scale; ++x)
            line[x] = colours[indices[x / scale]];
    }
    return canvas;
}

} // namespace art
