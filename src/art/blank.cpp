#include "drawings.h"
#include "lettering.h"
#include "raster.h"

#include <array>

namespace art::detail {

namespace {

// Ink coverage (out of 16 samples) to a grey level: paper, then the three
// greys that smooth the edges, then solid black.
uchar level(int coverage) {
    static constexpr std::array<uchar, 5> kLevels = {255, 191, 159, 127, 0};
    return kLevels[static_cast<size_t>(coverage >= 12 ? 4 : coverage / 3)];
}

} // namespace

// "Map not" over "selected" in a slanted serif hand, inside the maps' frame.
QImage blankPicture() {
    TextStyle style;
    style.scale = 0.125; // capitals 13 px
    style.slant = 0.22;
    style.tracking = 10;
    style.weight = 1.1;

    Ink ink(kMapWidth, kMapHeight, 4);
    const struct {
        const char *text;
        double baseline;
    } lines[] = {{"Map not", 60.4}, {"selected", 81.3}};
    for (const auto &line : lines) {
        const QString text = QString::fromLatin1(line.text);
        // Centre the line, allowing for the slant, which leans it right by
        // about half its x-height.
        const double x = (kMapWidth - textWidth(text, style)) / 2 - style.slant * 40 * style.scale;
        drawText(ink, text, x, line.baseline, style);
    }

    Sheet sheet(kMapWidth, kMapHeight);
    // The lettering lies well inside these rows; the rest is paper.
    for (int y = 40; y < 90; ++y)
        for (int x = kMapFrame; x < kMapWidth - kMapFrame; ++x) {
            const int c = ink.coverage(x, y);
            if (c < 3)
                continue;
            const uchar grey = level(c);
            sheet.set(x, y, {grey, grey, grey});
        }
    sheet.frame(kMapFrame); // as on the chapter maps
    return sheet.take();
}

} // namespace art::detail
