/*
 * Draws text from pen strokes held in code and turns it into per-pixel coverage counts. drawText
 * asks glyph for each character's strokes, converts them from glyph units to picture pixels and
 * passes each pair of neighbouring points to Ink::segment, which marks the samples beneath.
 * Ink::coverage reads the marks back, so it must be called after the drawing it should count.
 * textWidth runs the same glyph code for the advances alone, which keeps measured and drawn
 * spacing in step.
 */
#include "lettering.h"

#include "raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art::detail {

Ink::Ink(int width, int height, int sub)
    : m_width(width), m_height(height), m_sub(sub),
      m_samples(static_cast<size_t>(width * sub) * static_cast<size_t>(height * sub), 0) {}

// Marks the samples whose centre lies within the local half-width of the nearest point on the
// segment. Samples are set, not added to, so overlapping strokes count once and drawing order does
// not matter.
void Ink::segment(double x0, double y0, double r0, double x1, double y1, double r1) {
    const double s = m_sub;
    // Work in sample units, where sample (i, j) has its centre at (i + 0.5, j + 0.5).
    x0 *= s, y0 *= s, x1 *= s, y1 *= s, r0 *= s, r1 *= s;
    // The wider end sets the margin of the search box, which is then clipped to the grid; a
    // segment wholly outside leaves an empty range and marks nothing.
    const double rmax = std::max(r0, r1);
    const int cols = m_width * m_sub;
    const int rows = m_height * m_sub;
    const int i0 = std::max(0, static_cast<int>(std::floor(std::min(x0, x1) - rmax)));
    const int i1 = std::min(cols - 1, static_cast<int>(std::ceil(std::max(x0, x1) + rmax)));
    const int j0 = std::max(0, static_cast<int>(std::floor(std::min(y0, y1) - rmax)));
    const int j1 = std::min(rows - 1, static_cast<int>(std::ceil(std::max(y0, y1) + rmax)));
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double len2 = dx * dx + dy * dy;
    const double slope = std::abs(dy) > 1e-9 ? dx / dy : 0.0;
    // Half the run to scan in each row: a band of rmax either side of the line spans rmax * length
    // / |dy| horizontally. For dx = dy and rmax = 2 that is about 2.83 samples. A level segment
    // gets 0, which means the whole box width is scanned.
    const double reach = std::abs(dy) > 1e-9 ? rmax * std::sqrt(len2) / std::abs(dy) : 0.0;
    for (int j = j0; j <= j1; ++j) {
        const double py = j + 0.5;
        unsigned char *row = m_samples.data() + static_cast<size_t>(j) * static_cast<size_t>(cols);
        // Only samples within rmax of the segment's line can be covered; on a
        // slanting segment that is a short run of each row.
        int lo = i0;
        int hi = i1;
        if (reach > 0) {
            const double centre = x0 + (py - y0) * slope;
            lo = std::max(i0, static_cast<int>(std::floor(centre - reach - 0.5)));
            hi = std::min(i1, static_cast<int>(std::ceil(centre + reach)));
        }
        for (int i = lo; i <= hi; ++i) {
            const double px = i + 0.5;
            // The nearest point's position, 0 at the first end and 1 at the second. Clamping it
            // makes the ends round; a segment of no length keeps t = 0 and becomes a dot of radius
            // r0.
            double t = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0.0;
            t = std::clamp(t, 0.0, 1.0);
            const double ex = px - (x0 + t * dx);
            const double ey = py - (y0 + t * dy);
            const double r = r0 + t * (r1 - r0);
            if (ex * ex + ey * ey <= r * r)
                row[i] = 1;
        }
    }
}

int Ink::coverage(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const size_t cols = static_cast<size_t>(m_width * m_sub);
    int n = 0;
    for (int j = 0; j < m_sub; ++j) {
        // With m_sub = 4, pixel (2, 1) sums columns 8 to 11 of sample rows 4 to 7, giving 0 to 16.
        const unsigned char *row = m_samples.data() + (static_cast<size_t>(y * m_sub + j)) * cols;
        for (int i = 0; i < m_sub; ++i)
            n += row[x * m_sub + i];
    }
    return n;
}

namespace {

struct Point {
    double x, y, w; // glyph units, y up; w the stroke width there
};
using Stroke = std::vector<Point>;

// Collects a glyph's strokes in glyph units.
class Pen {
public:
    std::vector<Stroke> strokes;

    void line(double x0, double y0, double x1, double y1, double w) {
        strokes.push_back({{x0, y0, w}, {x1, y1, w}});
    }
    void taper(double x0, double y0, double w0, double x1, double y1, double w1) {
        strokes.push_back({{x0, y0, w0}, {x1, y1, w1}});
    }
    // A cubic curve whose width runs w0 -> wm (at its middle) -> w1.
    void curve(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
               double y3, double w0, double wm, double w1) {
        Stroke s;
        const int n = 10;
        const Curve curve{{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}};
        for (int k = 0; k <= n; ++k) {
            const double t = double(k) / n;
            const QPointF p = curve.at(t);
            // Two straight ramps that both give wm at t = 0.5. With widths 13, 5, 5 the curve is 9
            // wide at t = 0.25 and stays 5 from the middle on.
            const double w = t < 0.5 ? w0 + (wm - w0) * 2 * t : wm + (w1 - wm) * (2 * t - 1);
            s.push_back({p.x(), p.y(), w});
        }
        strokes.push_back(std::move(s));
    }
    // An elliptic arc from a0 to a1 degrees, counter-clockwise from the right,
    // thick where it runs upright and thin where it runs across (the stress of
    // a broad pen held level, tilted a little).
    void arc(double cx, double cy, double rx, double ry, double a0, double a1, double thick,
             double thin) {
        Stroke s;
        // About one step per 12 degrees, but at least 4: a full ellipse gets 30 segments, a
        // 160-degree arch 13.
        const int n = std::max(4, static_cast<int>(std::abs(a1 - a0) / 12));
        for (int k = 0; k <= n; ++k) {
            const double a = (a0 + (a1 - a0) * k / n) * std::numbers::pi / 180.0;
            // The shift of 0.25 radians puts the thickest points near 14 and 194 degrees and the
            // thinnest near 104 and 284. The value repeats after 360 degrees, so an ellipse closes
            // without a step in width.
            const double stress = std::abs(std::cos(a - 0.25));
            s.push_back(
                {cx + rx * std::cos(a), cy + ry * std::sin(a), thin + (thick - thin) * stress});
        }
        strokes.push_back(std::move(s));
    }
    void ellipse(double cx, double cy, double rx, double ry, double thick, double thin) {
        arc(cx, cy, rx, ry, 0, 360, thick, thin);
    }
};

constexpr double S = 13; // stem
constexpr double H = 5;  // hairline and serif

// Draws one glyph into the pen and returns its advance in glyph units.
double glyph(QChar c, Pen &p) {
    switch (c.unicode()) {
    case 'M':
        p.line(12, 0, 15, 100, H);
        p.line(15, 100, 56, 0, S);
        p.line(56, 0, 97, 100, H + 1);
        p.line(98, 100, 98, 0, S);
        p.line(2, 0, 24, 0, H);
        p.line(84, 0, 110, 0, H);
        p.line(4, 100, 16, 100, H);
        p.line(96, 100, 108, 100, H);
        return 114;
    case 'T':
        p.line(6, 100, 82, 100, H + 2);
        p.line(6, 100, 4, 84, H);
        p.line(82, 100, 84, 84, H);
        p.line(44, 100, 44, 0, S);
        p.line(30, 0, 58, 0, H);
        return 88;
    case 'L':
        p.line(18, 100, 18, 0, S);
        p.line(6, 100, 32, 100, H);
        p.line(6, 0, 74, 0, H + 2);
        p.line(74, 0, 78, 20, H);
        return 82;
    case 'Q':
        p.ellipse(54, 50, 44, 50, S + 1, H);
        p.curve(44, 2, 60, -8, 80, -20, 106, -14, S, S - 3, H);
        return 110;
    case 'a':
        p.ellipse(30, 31, 21, 30, S, H);
        p.line(50, 62, 50, 8, S);
        p.curve(50, 8, 50, 0, 58, -1, 64, 6, S, H, H);
        return 68;
    case 'c':
        p.arc(32, 31, 25, 31, 40, 320, S, H);
        p.taper(50, 52, 9, 52, 46, 7);
        return 58;
    case 'd':
        p.ellipse(30, 31, 21, 30, S, H);
        p.line(50, 106, 50, 8, S);
        p.line(40, 104, 50, 106, H);
        p.curve(50, 8, 50, 0, 58, -1, 64, 6, S, H, H);
        return 68;
    case 'e':
        p.arc(31, 31, 25, 31, 0, 325, S, H);
        p.line(7, 35, 56, 35, H);
        return 62;
    case 'f':
        p.line(20, 84, 20, 0, S);
        p.curve(20, 84, 20, 104, 32, 110, 46, 100, S, H, H);
        p.line(6, 62, 38, 62, H);
        p.line(6, 0, 34, 0, H);
        return 44;
    case 'g':
        p.ellipse(29, 33, 21, 29, S, H);
        p.line(50, 62, 50, -10, S);
        p.curve(50, -10, 50, -26, 32, -29, 12, -20, S, H + 2, H);
        return 66;
    case 'h':
        p.line(12, 106, 12, 0, S);
        p.line(2, 104, 12, 106, H);
        // The arch starts on the right stem at x = 54 and stops at 160 degrees, near (13, 46),
        // inside the left stem, so that it joins both without a gap.
        p.arc(33, 38, 21, 24, 0, 160, S, H);
        p.line(54, 38, 54, 0, S);
        p.line(2, 0, 22, 0, H);
        p.line(44, 0, 64, 0, H);
        return 68;
    case 'l':
        p.line(15, 106, 15, 0, S);
        p.line(4, 104, 15, 106, H);
        p.line(4, 0, 26, 0, H);
        return 32;
    case 'n':
        p.line(12, 62, 12, 0, S);
        p.line(2, 60, 12, 62, H);
        p.arc(33, 38, 21, 24, 0, 160, S, H);
        p.line(54, 38, 54, 0, S);
        p.line(2, 0, 22, 0, H);
        p.line(44, 0, 64, 0, H);
        return 68;
    case 'o':
        p.ellipse(32, 31, 25, 31, S, H);
        return 66;
    case 'p':
        p.line(12, 62, 12, -32, S);
        p.line(2, 60, 12, 62, H);
        p.ellipse(34, 31, 22, 30, S, H);
        p.line(0, -32, 26, -32, H);
        return 64;
    case 'r':
        p.line(12, 62, 12, 0, S);
        p.line(2, 60, 12, 62, H);
        p.curve(12, 42, 16, 56, 28, 64, 42, 60, S, H + 1, H);
        p.taper(40, 60, 9, 42, 53, 8);
        p.line(0, 0, 26, 0, H);
        return 48;
    case 's':
        // Three curves end to end: each starts at the point and width where the one before it
        // ended, so moving a joint means changing both curves.
        p.curve(44, 56, 40, 64, 10, 66, 8, 48, H, H + 1, H + 2);
        p.curve(8, 48, 6, 32, 46, 34, 44, 14, H + 2, S, H + 2);
        p.curve(44, 14, 42, -2, 8, -2, 4, 10, H + 2, H + 1, H);
        return 52;
    case 't':
        p.line(18, 84, 18, 12, S);
        p.curve(18, 12, 18, -1, 30, -2, 38, 8, S, H, H);
        p.line(4, 62, 36, 62, H);
        return 42;
    case 'u':
        p.line(12, 62, 12, 24, S);
        p.line(2, 62, 12, 62, H);
        p.arc(33, 24, 21, 24, 200, 360, S, H);
        p.line(54, 62, 54, 0, S);
        p.line(44, 62, 54, 62, H);
        p.line(54, 0, 64, 0, H);
        return 68;
    case 'v':
        p.line(6, 62, 32, 0, S);
        p.line(32, 0, 58, 62, H);
        p.line(-2, 62, 16, 62, H);
        p.line(50, 62, 64, 62, H);
        return 62;
    default: // a space, and anything the alphabet lacks
        // No strokes are added, so a letter without a case leaves a blank 30 units wide and raises
        // no error.
        return 30;
    }
}

} // namespace

double textWidth(const QString &text, const TextStyle &style) {
    double units = 0;
    for (QChar c : text) {
        Pen pen;
        units += glyph(c, pen) + style.tracking;
    }
    // The last letter's tracking is taken off again. For "to" at scale 0.13 and tracking 4: 42 + 4
    // + 66 + 4 - 4 = 112 units, or 14.56 pixels. Slant and ink that passes a letter's advance,
    // such as the serifs of 'v', are not included.
    return (units - style.tracking) * style.scale;
}

void drawText(Ink &ink, const QString &text, double x, double baseline, const TextStyle &style) {
    double advance = 0; // glyph units
    for (QChar c : text) {
        Pen pen;
        const double step = glyph(c, pen);
        for (const Stroke &stroke : pen.strokes) {
            auto place = [&](const Point &p, double &px, double &py, double &r) {
                // The shear is measured from the baseline: at slant 0.2 a point 100 units up moves
                // 20 to the right, and one 32 below moves 6.4 to the left.
                px = x + (advance + p.x + style.slant * p.y) * style.scale;
                py = baseline - p.y * style.scale;
                // The minimum applies to the full width, before halving: a 5-unit hairline at
                // scale 0.13 and weight 1 is 0.65 pixels wide, and minWidth = 1 raises it to a
                // radius of 0.5.
                r = std::max(style.minWidth, p.w * style.scale * style.weight) / 2;
            };
            for (size_t k = 1; k < stroke.size(); ++k) {
                double ax, ay, ar, bx, by, br;
                place(stroke[k - 1], ax, ay, ar);
                place(stroke[k], bx, by, br);
                ink.segment(ax, ay, ar, bx, by, br);
            }
        }
        advance += step + style.tracking;
    }
}

} // namespace art::detail
