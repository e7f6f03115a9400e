/*
 * Draws shapes into a 24-bit image in whole-number pixel steps. Rectangles, lines and polygon
 * fills all end in the single-pixel setter, which drops points outside the image, so shapes may
 * overhang it. Curves are first flattened to points, which can then be drawn as a polyline or used
 * as a polygon's edge.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace art::detail {

Sheet::Sheet(int width, int height, Rgb paper) : m_image(width, height, QImage::Format_RGB888) {
    m_image.fill(qRgb(paper.red, paper.green, paper.blue));
}

// Has no bounds check, so the caller must make sure the point is inside first, as ink() does.
Rgb Sheet::at(int x, int y) const {
    const uchar *pixel = m_image.constScanLine(y) + 3 * x;
    return {pixel[0], pixel[1], pixel[2]};
}

void Sheet::set(int x, int y, Rgb colour) {
    if (!inside(x, y))
        return;
    uchar *pixel = m_image.scanLine(y) + 3 * x;
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
}

void Sheet::rect(int left, int top, int width, int height, Rgb colour) {
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            set(x, y, colour);
}

void Sheet::line(Pt a, Pt b, Rgb colour) {
    const int dx = std::abs(b.x - a.x), sx = a.x < b.x ? 1 : -1;
    const int dy = -std::abs(b.y - a.y), sy = a.y < b.y ? 1 : -1;
    int err = dx + dy;
    for (Pt p = a;;) {
        set(p.x, p.y, colour);
        if (p.x == b.x && p.y == b.y)
            break;
        // Both tests use the error saved before either step, so one pass can move diagonally. From
        // (0,0) to (4,2), err starts at 2 and e2 is 4: x and y both step, giving (1,1), then
        // (2,1), (3,2) and (4,2).
        const int e2 = 2 * err;
        if (e2 >= dy)
            err += dy, p.x += sx;
        if (e2 <= dx)
            err += dx, p.y += sy;
    }
}

void Sheet::polyline(std::span<const Pt> points, Rgb colour) {
    for (size_t n = 1; n < points.size(); ++n)
        line(points[n - 1], points[n], colour);
}

void Sheet::fill(std::span<const Pt> polygon, Rgb colour) {
    // With no points these starting values leave the row range empty, so nothing is drawn.
    int top = m_image.height(), bottom = -1;
    for (Pt p : polygon)
        top = std::min(top, p.y), bottom = std::max(bottom, p.y);
    std::vector<int> crossings;
    for (int y = std::max(top, 0); y <= std::min(bottom, m_image.height() - 1); ++y) {
        crossings.clear();
        for (size_t n = 0; n < polygon.size(); ++n) {
            const Pt a = polygon[n], b = polygon[(n + 1) % polygon.size()];
            // An edge counts only if its ends lie on different sides of the row's centre line. A
            // corner shared by two edges is thus not counted twice, and level edges drop out,
            // which also keeps den from being zero.
            if ((a.y <= y) == (b.y <= y))
                continue;
            // Edge crossing the row's centre line y + 0.5, in half pixels,
            // rounded down: the same for an edge whichever way it runs, so two
            // shapes that share it take each pixel along it exactly once.
            const int num = (2 * y + 1 - 2 * a.y) * (b.x - a.x), den = b.y - a.y;
            // Division truncates towards zero, so a negative inexact quotient needs one less: -3 /
            // 2 gives -1, corrected to -2.
            const int whole = num / den;
            crossings.push_back(2 * a.x + whole -
                                ((num % den != 0 && (num < 0) != (den < 0)) ? 1 : 0));
        }
        std::sort(crossings.begin(), crossings.end());
        // Crossings pair up as entry and exit. A centre on the left crossing is left out and one
        // on the right is taken: crossings 3 and 7 fill x = 2 and 3, whose centres are at 5 and 7.
        for (size_t n = 0; n + 1 < crossings.size(); n += 2)
            for (int x = (crossings[n] + 1) / 2; 2 * x + 1 <= crossings[n + 1]; ++x)
                set(x, y, colour);
    }
}

void Sheet::frame(int thickness, Rgb colour) {
    const int width = m_image.width(), height = m_image.height();
    rect(0, 0, width, thickness, colour);
    rect(0, height - thickness, width, thickness, colour);
    rect(0, 0, thickness, height, colour);
    rect(width - thickness, 0, thickness, height, colour);
}

std::vector<Pt> flatten(const Curve &curve, int steps) {
    std::vector<Pt> points;
    for (int k = 0; k <= steps; ++k) {
        // The last step has t equal to 1, so the list ends on the curve's own end point, rounded.
        const QPointF p = curve.at(double(k) / steps);
        points.push_back(
            {static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y()))});
    }
    return points;
}

} // namespace art::detail
