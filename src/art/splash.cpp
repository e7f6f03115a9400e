#include "drawings.h"
#include "lettering.h"
#include "raster.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace art::detail {

namespace {

constexpr int kWidth = 188;
constexpr int kHeight = 239;
constexpr int kTitleRows = 53; // the two lines of the title lie above this row

// One line of the title: letters filled in black and edged with a 1-pixel
// white outline, centred across the picture; shift evens out the letters'
// side bearings.
void outlinedLine(QImage &image, const QString &text, double baseline, const TextStyle &style,
                  double shift) {
    Ink ink(kWidth, kTitleRows, 1);
    drawText(ink, text, (kWidth - textWidth(text, style)) / 2 + shift, baseline, style);
    for (int y = 0; y < kTitleRows; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            if (!ink.inked(x, y))
                continue;
            const bool edge = !ink.inked(x - 1, y) || !ink.inked(x + 1, y) ||
                              !ink.inked(x, y - 1) || !ink.inked(x, y + 1);
            line[x] = edge ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
}

// Lines 2 pixels wide are a 1-pixel line drawn twice, side by side, which
// is much cheaper than stroking a wide pen.
void drawCurve(QPainter &painter, const Curve &c, bool wide) {
    QPainterPath path(c.p0);
    path.cubicTo(c.c1, c.c2, c.p3);
    painter.drawPath(path);
    if (wide)
        painter.drawPath(path.translated(1, 0));
}

// Where a strand of the fringe starts: just under the inner line of the
// crown, which arches from the left edge up to under the title's middle.
double fringeTop(double x) {
    const double d = (x - 96) / 96;
    return 61 + 30 * d * d + (x < 96 ? 0 : 4 * d);
}

// One strand in front of what is already drawn: a black edge on either side
// of it, then the white line itself.
void drawStrand(QPainter &painter, QPen &pen, const Curve &c, int grey, bool wide) {
    QPainterPath path(c.p0);
    path.cubicTo(c.c1, c.c2, c.p3);
    pen.setColor(QColor(0, 0, 0));
    painter.setPen(pen);
    const QPainterPath below = path.translated(0, 4); // leave the strand's root alone
    painter.drawPath(below.translated(-1, 0));
    painter.drawPath(below.translated(wide ? 2 : 1, 0));
    pen.setColor(QColor(grey, grey, grey));
    painter.setPen(pen);
    painter.drawPath(path);
    if (wide)
        painter.drawPath(path.translated(1, 0));
}

// The face: the U of the jaw and chin, the eyes under the fringe, nose and mouth.
constexpr Curve kFace[] = {
    {{117, 167}, {112, 190}, {96, 212}, {76, 214}},  // jaw, right side down to the chin
    {{76, 214}, {62, 214}, {50, 198}, {45, 180}},    // chin up to the left jaw
    {{88, 168}, {90, 172}, {88, 175}, {84, 176}},    // nose
    {{70, 193}, {76, 195}, {82, 195}, {88, 192}},    // mouth
    {{44, 132}, {52, 126}, {64, 125}, {72, 130}},    // left eye, upper lid
    {{48, 146}, {56, 149}, {64, 148}, {70, 143}},    // left eye, lower lid
    {{92, 128}, {100, 122}, {112, 122}, {119, 128}}, // right eye, upper lid
    {{95, 142}, {102, 145}, {110, 144}, {116, 139}}, // right eye, lower lid
    {{52, 130}, {50, 136}, {52, 144}, {58, 145}},    // left iris
    {{58, 145}, {64, 145}, {66, 136}, {63, 129}},
    {{99, 126}, {97, 132}, {99, 140}, {105, 141}}, // right iris
    {{105, 141}, {111, 141}, {113, 132}, {110, 125}},
    {{40, 118}, {52, 112}, {64, 113}, {74, 118}},     // left brow
    {{90, 116}, {100, 110}, {112, 110}, {122, 116}},  // right brow
    {{122, 120}, {126, 140}, {124, 156}, {117, 167}}, // cheek, right, above the jaw
};

// White contour lines on black: the hair's double outline, the long strands
// on the right, the face, the fringe in front of the eyes, the hair down the
// left side and the strands under the chin.
void drawPortrait(QImage &image) {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(QColor(255, 255, 255));
    pen.setCosmetic(true);
    pen.setWidth(0);
    painter.setBrush(Qt::NoBrush);

    bool wide = false;
    auto setLine = [&](int grey, int width) {
        pen.setColor(QColor(grey, grey, grey));
        painter.setPen(pen);
        wide = width > 1;
    };

    // The crown: two outlines rising from the left edge to under the title.
    setLine(255, 2);
    drawCurve(painter, {{0, 85}, {18, 66}, {52, 52}, {96, 51}}, wide);
    setLine(230, 1);
    drawCurve(painter, {{0, 92}, {20, 72}, {54, 58}, {96, 57}}, wide);
    drawCurve(painter, {{96, 51}, {130, 51}, {160, 62}, {178, 84}}, wide);
    drawCurve(painter, {{96, 57}, {126, 57}, {152, 68}, {168, 88}}, wide);

    // Long strands streaming from under the right half of the title down to
    // the lower right corner.
    for (int i = 0; i < 9; ++i) {
        const double x = 104 + 8 * i;
        setLine(i % 3 == 0 ? 255 : 220, i % 3 == 0 ? 2 : 1);
        drawCurve(
            painter,
            {{x, 54 + 1.5 * i}, {x + 22 - 1.5 * i, 90}, {128 + 4.0 * i, 160}, {134 + 7.0 * i, 240}},
            wide);
    }

    setLine(255, 1);
    for (const Curve &c : kFace)
        drawCurve(painter, c, wide);
    setLine(255, 2);
    drawCurve(painter, kFace[0], wide);
    drawCurve(painter, kFace[1], wide);
    drawCurve(painter, kFace[4], wide);
    drawCurve(painter, kFace[6], wide);

    // The fringe: dense, nearly vertical strands from under the crown over
    // the eyes, ending in uneven points below them. Each strand is edged in
    // black, so the eyes behind it show only in glimpses between strands.
    for (int i = 0; i < 24; ++i) {
        const double x = 42 + 3.6 * i;
        const double top = fringeTop(x);
        const double end = 150 + 6 * std::sin(i * 1.7) + 4 * std::sin(i * 0.6);
        // Neighbouring strands lean together into points.
        const double lean = i % 2 ? -1.5 : 1.5;
        const Curve strand{{x, top}, {x + 0.5, top + 30}, {x - 0.5, end - 28}, {x + lean, end}};
        drawStrand(painter, pen, strand, i % 3 == 0 ? 255 : i % 3 == 1 ? 222 : 240, i % 5 == 0);
    }

    // Down the left side, the hair hangs in close strands from under the
    // crown to the bottom edge, bowing out a little past the cheek.
    for (int i = 0; i < 10; ++i) {
        const double x = 3 + 4.0 * i;
        const double top = fringeTop(x);
        const Curve strand{
            {x, top}, {x - 1, top + 50}, {x - 3 - 0.3 * i, 170}, {x - 1 + 0.4 * i, 240}};
        drawStrand(painter, pen, strand, i % 2 ? 235 : 252, i % 3 == 0);
    }
    // A bundle of parallel diagonal strands under the chin, down to the bottom.
    for (int i = 0; i < 6; ++i) {
        setLine(i % 2 ? 225 : 250, 1);
        drawCurve(
            painter,
            {{70 + 7.0 * i, 218}, {66 + 7.0 * i, 226}, {58 + 7.0 * i, 233}, {50 + 7.0 * i, 240}},
            wide);
    }
}

} // namespace

QImage splashPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    drawPortrait(image);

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
    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace art::detail
