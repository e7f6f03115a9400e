#include "drawings.h"
#include "lettering.h"

#include <QPainter>
#include <QPainterPath>

namespace art::detail {

namespace {

constexpr int kWidth = 188;
constexpr int kHeight = 239;

// One line of the title: letters filled in black and edged with a 1-pixel
// white outline, centred across the picture; shift evens out the letters'
// side bearings.
void outlinedLine(QImage &image, const QString &text, double baseline, const TextStyle &style,
                  double shift) {
    Ink ink(kWidth, kHeight, 1);
    drawText(ink, text, (kWidth - textWidth(text, style)) / 2 + shift, baseline, style);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (!ink.inked(x, y))
                continue;
            const bool edge = !ink.inked(x - 1, y) || !ink.inked(x + 1, y) ||
                              !ink.inked(x, y - 1) || !ink.inked(x, y + 1);
            image.setPixel(x, y, edge ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        }
    }
}

} // namespace

QImage splashPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(qRgb(0, 0, 0));

    TextStyle first;
    first.scale = 0.194;
    first.weight = 1.5;
    first.minWidth = 2.6;
    first.tracking = 5.1;
    outlinedLine(image, QStringLiteral("The Legend of"), 24.7, first, -4);

    TextStyle second = first;
    second.scale = 0.152;
    second.tracking = 12;
    outlinedLine(image, QStringLiteral("Quorvane"), 46.5, second, -1);
    return image;
}

} // namespace art::detail
