#pragma once

#include <QImage>
#include <QPointF>

#include <span>
#include <vector>

// What the drawing routines share: the map-sized picture, its frame, cubic
// curves, and a sheet of pixels to draw on one pixel at a time, with no
// antialiasing.
namespace art::detail {

// The chapter maps, "Map not selected" and the boss fill the map frame.
inline constexpr int kMapWidth = 113;
inline constexpr int kMapHeight = 128;
// The maps and "Map not selected" have a black frame this many pixels wide.
inline constexpr int kMapFrame = 2;

// A cubic curve from p0 through the pulls c1 and c2 to p3.
struct Curve {
    QPointF p0, c1, c2, p3;

    QPointF at(double t) const {
        const double u = 1 - t;
        const auto along = [&](double a, double b, double c, double d) {
            return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
        };
        return {along(p0.x(), c1.x(), c2.x(), p3.x()), along(p0.y(), c1.y(), c2.y(), p3.y())};
    }
};

struct Rgb {
    uchar red, green, blue;
    bool operator==(const Rgb &) const = default;
};
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};

struct Pt {
    int x, y;
};

// A 24-bit picture being drawn. Everything outside it is left alone.
class Sheet {
public:
    Sheet(int width, int height, Rgb paper = kWhite);

    bool inside(int x, int y) const {
        return x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height();
    }
    Rgb at(int x, int y) const;
    bool ink(int x, int y) const { return inside(x, y) && at(x, y) == kBlack; }

    void set(int x, int y, Rgb colour = kBlack);
    void rect(int left, int top, int width, int height, Rgb colour = kBlack);
    // A 1-pixel line with both ends (Bresenham).
    void line(Pt a, Pt b, Rgb colour = kBlack);
    void polyline(std::span<const Pt> points, Rgb colour = kBlack);
    // Every pixel whose centre lies inside the polygon (even-odd rule).
    void fill(std::span<const Pt> polygon, Rgb colour = kBlack);
    // A frame of this thickness along every edge.
    void frame(int thickness, Rgb colour = kBlack);

    QImage take() { return std::move(m_image); }

private:
    QImage m_image;
};

// A curve as a polyline of short steps rounded to whole pixels.
std::vector<Pt> flatten(const Curve &curve, int steps = 16);

} // namespace art::detail
