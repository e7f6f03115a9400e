#include "drawings.h"
#include "lettering.h"

#include <array>

namespace art::detail {

namespace {

constexpr int kWidth = 113;
constexpr int kHeight = 128;

// Ink coverage (out of 16 samples) to colour: solid black, then the three
// greys that smooth the edges, then paper.
QRgb shade(int coverage) {
    static constexpr std::array<QRgb, 5> kShades = {qRgb(255, 255, 255), qRgb(191, 191, 191),
                                                    qRgb(159, 159, 159), qRgb(127, 127, 127),
                                                    qRgb(0, 0, 0)};
    if (coverage >= 12)
        return kShades[4];
    return kShades[static_cast<size_t>(coverage / 3)];
}

} // namespace

// "Map not" over "selected" in a slanted serif hand, inside the maps' frame.
QImage blankPicture() {
    TextStyle style;
    style.scale = 0.125; // capitals 13 px
    style.slant = 0.22;
    style.tracking = 10;
    style.weight = 1.1;

    Ink ink(kWidth, kHeight, 4);
    const struct {
        const char *text;
        double baseline;
    } lines[] = {{"Map not", 60.4}, {"selected", 81.3}};
    for (const auto &line : lines) {
        const QString text = QString::fromLatin1(line.text);
        // Centre the line, allowing for the slant, which leans it right by
        // about half its x-height.
        const double x = (kWidth - textWidth(text, style)) / 2 - style.slant * 40 * style.scale;
        drawText(ink, text, x, line.baseline, style);
    }

    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    image.fill(qRgb(255, 255, 255));
    // The lettering lies well inside these rows; the rest is paper.
    for (int y = 40; y < 90; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 2; x < kWidth - 2; ++x) {
            const int c = ink.coverage(x, y);
            if (c < 3)
                continue;
            const uchar level = static_cast<uchar>(qRed(shade(c)));
            line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = level;
        }
    }
    // The frame: two black pixels on every side, as on the chapter maps.
    for (int y = 0; y < kHeight; ++y) {
        uchar *line = image.scanLine(y);
        const bool full = y < 2 || y >= kHeight - 2;
        for (int x = 0; x < kWidth; ++x) {
            if (full || x < 2 || x >= kWidth - 2)
                line[3 * x] = line[3 * x + 1] = line[3 * x + 2] = 0;
        }
    }
    return image;
}

} // namespace art::detail
