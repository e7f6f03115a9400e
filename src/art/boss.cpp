#include "drawings.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace art::detail {

namespace {

constexpr int kWidth = 113;
constexpr int kHeight = 128;
constexpr int kShoulders = 50; // the row where the cape leaves the collar
constexpr int kHemTop = 110;

// The cape's left and right edges at row y, flaring from the shoulders to
// columns 5 and 96 at the hem.
double capeLeft(double y) {
    const double t = std::clamp((y - kShoulders) / (kHemTop - kShoulders), 0.0, 1.0);
    return 31 - 25 * std::pow(t, 1.3);
}
double capeRight(double y) {
    const double t = std::clamp((y - kShoulders) / (kHemTop - kShoulders), 0.0, 1.0);
    return 86 + 10 * std::pow(t, 1.3);
}

// The ragged hem: a row between 110 and 121 for each column.
int hemRow(int x) {
    const int period = 9 + (x / 9) % 3; // teeth of uneven width
    const int phase = x % period;
    const int tooth = std::min(phase, period - phase) * 2;
    const int torn = ((x / 9) * 7) % 5; // and uneven length
    return std::clamp(kHemTop + tooth + 3 - torn, kHemTop, 121);
}

// The fold down the middle of the cape.
double foldColumn(double y) {
    return 58 - 0.05 * (y - 56) - 2 * std::sin((y - 56) / 14);
}

// A fixed pseudo-random value in [0, 1) for a pixel: the stipple pattern.
double grain(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return (h & 0xffff) / 65536.0;
}

} // namespace

// The chapter 3 boss: a figure in a long cape seen from the front, a boxy
// helmet with a dark face opening, a sword hilt over the right shoulder and a
// heavy collar, in black lines and stippled shading.
QImage bossPicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(qRgb(255, 255, 255));
    const QRgb black = qRgb(0, 0, 0);

    // Stippling: dense at the cape's outer edges and along its middle fold,
    // thinning out towards the plain cloth between them.
    for (int y = kShoulders + 2; y <= 121; ++y) {
        const double left = capeLeft(y);
        const double right = capeRight(y);
        const double middle = foldColumn(y) + 2;
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = static_cast<int>(std::ceil(left)); x <= static_cast<int>(right); ++x) {
            if (y > hemRow(x))
                continue;
            const double edge = std::min(x - left, right - x);
            const double density = std::max(0.75 - edge / 9.0, 0.55 - std::abs(x - middle) / 5.0);
            if (grain(x, y) < density)
                line[x] = black;
        }
    }

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(Qt::black);
    pen.setWidth(1);
    painter.setPen(pen);

    // The cape's outline, hem included.
    QPolygonF cape;
    for (int y = kShoulders; y <= kHemTop; y += 4)
        cape << QPointF(capeLeft(y), y);
    for (int x = 5; x <= 96; ++x)
        cape << QPointF(x, hemRow(x));
    for (int y = kHemTop; y >= kShoulders; y -= 4)
        cape << QPointF(capeRight(y), y);
    painter.drawPolygon(cape);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawPolyline(cape.mid(0, (kHemTop - kShoulders) / 4 + 1));

    // Folds: the deep one in the middle and two shallow ones at the sides.
    pen.setWidth(1);
    painter.setPen(pen);
    QPainterPath folds;
    folds.moveTo(foldColumn(56), 56);
    for (int y = 60; y <= 118; y += 4)
        folds.lineTo(foldColumn(y), y);
    folds.moveTo(40, 60);
    folds.cubicTo(36, 80, 30, 96, 24, 114);
    folds.moveTo(76, 60);
    folds.cubicTo(80, 80, 83, 96, 86, 116);
    painter.drawPath(folds);

    // Sword hilt over the right shoulder: pommel, grip and cross-guard.
    painter.fillRect(77, 24, 5, 3, Qt::black);
    painter.drawRect(78, 27, 2, 10);
    painter.fillRect(74, 38, 11, 2, Qt::black);
    painter.drawLine(79, 40, 81, 45);

    // The helmet: a box with a dark face opening and two slits of eyes.
    painter.setBrush(Qt::white);
    QPolygonF helmet;
    helmet << QPointF(43, 24) << QPointF(68, 24) << QPointF(71, 46) << QPointF(40, 46);
    painter.drawPolygon(helmet);
    painter.fillRect(46, 25, 20, 14, Qt::black);
    painter.fillRect(49, 30, 4, 1, Qt::white);
    painter.fillRect(59, 30, 4, 1, Qt::white);
    painter.drawLine(55, 39, 55, 45);
    for (int y = 41; y <= 45; y += 2) {
        painter.drawPoint(49, y);
        painter.drawPoint(62, y);
    }

    // The collar across the shoulders: a heavy band with a row of studs and
    // a clasp in the middle.
    QPolygonF collar;
    collar << QPointF(30, 50) << QPointF(40, 44) << QPointF(72, 44) << QPointF(86, 50)
           << QPointF(80, 57) << QPointF(34, 57);
    painter.drawPolygon(collar);
    pen.setWidth(2);
    painter.setPen(pen);
    painter.drawLine(30, 50, 34, 57);
    painter.drawLine(86, 50, 80, 57);
    painter.drawLine(34, 57, 80, 57);
    pen.setWidth(1);
    painter.setPen(pen);
    for (int x = 36; x <= 78; x += 6) {
        painter.fillRect(x, 50, 2, 2, Qt::black);
        painter.drawPoint(x + 3, 47);
    }
    painter.drawEllipse(QPoint(57, 53), 3, 3);
    painter.drawPoint(57, 53);
    painter.end();

    return image.convertToFormat(QImage::Format_RGB888);
}

} // namespace art::detail
