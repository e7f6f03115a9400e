#include "drawings.h"
#include "marker_shapes.h"

#include <array>
#include <cstring>
#include <initializer_list>
#include <span>

// The five chapter maps. Each is described as data (its markers, the openings
// in its walls and the cells its route passes) and drawn by one routine.
//
// Geometry, in pixels of the 113 x 128 picture: a black border two pixels
// thick, then 5 x 5 white cells of 21 x 24 pixels separated by black lines one
// pixel wide (columns 23, 45, 67, 89 and rows 26, 51, 76, 101). Cells are
// named by row and column, 1 to 5 from the top left.
namespace art::detail {

namespace {

constexpr int kWidth = 113;
constexpr int kHeight = 128;
constexpr int kBorder = 2;
constexpr int kCellWidth = 21;
constexpr int kCellHeight = 24;
constexpr int kCells = 5;

constexpr int cellLeft(int column) {
    return kBorder + (column - 1) * (kCellWidth + 1);
}
constexpr int cellTop(int row) {
    return kBorder + (row - 1) * (kCellHeight + 1);
}
// Where the route runs through a cell: columns 12, 34, 56, 78, 100 and rows
// 13, 38, 63, 88, 113.
constexpr int middleX(int column) {
    return cellLeft(column) + 10;
}
constexpr int middleY(int row) {
    return cellTop(row) + 11;
}

// A marker's top-left corner, measured from its cell's top-left pixel.
constexpr int kMarkerLeft = 6;
constexpr int kMarkerTop = 8;

// Openings are gaps in the middle of a cell side: 5 of the 21 pixels of a
// horizontal side, 6 of the 24 of a vertical one.
constexpr int kGapAcrossFrom = 8, kGapAcrossLength = 5;
constexpr int kGapDownFrom = 9, kGapDownLength = 6;

// The route starts and ends this many pixels beyond the entrance and the exit.
constexpr int kRouteClearance = 3;

struct Rgb {
    uchar red, green, blue;
};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};

enum class Mark { Shop, Treasure, Entrance, Exit };

struct Cell {
    int row, column;
};

struct Placed {
    Cell cell;
    Mark mark;
};

// A set of sides along one grid line: bit n stands for side n (1 to 5).
constexpr unsigned sides(std::initializer_list<int> numbers) {
    unsigned mask = 0;
    for (int n : numbers)
        mask |= 1u << n;
    return mask;
}

struct ChapterMap {
    std::span<const Placed> markers;
    // Openings in the line below rows 1 to 4 (by column), and in the line
    // right of columns 1 to 4 (by row). All empty: every line is solid.
    std::array<unsigned, 4> belowRow;
    std::array<unsigned, 4> rightOfColumn;
    // The entrance's cell, each cell where the route turns, the exit's cell;
    // empty for a map without a route.
    std::span<const Cell> route;
    bool narrowEntrance;
};

// The entrance as drawn on the maps: wider than the legend's, and narrower
// still on the first chapter's map.
constexpr MapMarkerRows kWideEntrance = {
    "########", //
    "#.......", //
    "#.......", //
    "######..", //
    "#.......", //
    "#.......", //
    "########", //
};
constexpr MapMarkerRows kNarrowEntrance = {
    "#####", //
    "#....", //
    "#....", //
    "####.", //
    "#....", //
    "#....", //
    "#####", //
};
constexpr MapMarkerRows kShop = drawingOf(kShopRows);
constexpr MapMarkerRows kTreasure = drawingOf(kTreasureRows);
constexpr MapMarkerRows kExit = drawingOf(kExitRows);

// Chapter 1, "Forest Frontier": solid grid.
constexpr Placed kChapter1Markers[] = {
    {{1, 1}, Mark::Entrance}, {{1, 3}, Mark::Shop}, {{2, 2}, Mark::Shop},
    {{3, 1}, Mark::Shop},     {{3, 4}, Mark::Shop}, {{4, 4}, Mark::Exit},
};

// Chapter 2, "The Cave": a maze.
constexpr Placed kChapter2Markers[] = {
    {{1, 5}, Mark::Treasure},
    {{4, 1}, Mark::Exit},
    {{5, 1}, Mark::Treasure},
    {{5, 3}, Mark::Entrance},
};
constexpr Cell kChapter2Route[] = {{5, 3}, {5, 4}, {3, 4}, {3, 2}, {1, 2}, {1, 1}, {4, 1}};

// Chapter 3, "Forever Plain": solid grid.
constexpr Placed kChapter3Markers[] = {{{1, 5}, Mark::Entrance}, {{5, 1}, Mark::Exit}};

// Chapter 4, "Into Kethmoor": a maze.
constexpr Placed kChapter4Markers[] = {{{3, 1}, Mark::Entrance}, {{1, 1}, Mark::Exit}};
constexpr Cell kChapter4Route[] = {{3, 1}, {3, 3}, {5, 3}, {5, 5}, {3, 5}, {3, 4}, {1, 4}, {1, 1}};

// Chapter 5, "Return to the plain": solid grid.
constexpr Placed kChapter5Markers[] = {{{5, 1}, Mark::Entrance}, {{3, 5}, Mark::Exit}};

constexpr ChapterMap kChapters[] = {
    {kChapter1Markers, {}, {}, {}, true},
    {kChapter2Markers,
     {sides({1, 2, 5}), sides({1, 2, 5}), sides({1, 4, 5}), sides({2, 4})},
     {sides({1, 5}), sides({2, 3, 4, 5}), sides({2, 3, 4, 5}), sides({2, 4})},
     kChapter2Route,
     false},
    {kChapter3Markers, {}, {}, {}, false},
    {kChapter4Markers,
     {sides({4, 5}), sides({1, 2, 4}), sides({3, 4, 5}), sides({1, 2, 3, 5})},
     {sides({1, 2, 3, 4, 5}), sides({1, 2, 3, 4}), sides({1, 4, 5}), sides({1, 2, 3, 5})},
     kChapter4Route,
     false},
    {kChapter5Markers, {}, {}, {}, false},
};

// A fresh white map picture with direct pixel access.
class Canvas {
public:
    Canvas() : image_(kWidth, kHeight, QImage::Format_RGB888) {
        bits_ = image_.bits();
        stride_ = image_.bytesPerLine();
        std::memset(bits_, 255, static_cast<size_t>(image_.sizeInBytes()));
    }

    void put(int x, int y, Rgb colour) {
        uchar *pixel = bits_ + y * stride_ + 3 * x;
        pixel[0] = colour.red;
        pixel[1] = colour.green;
        pixel[2] = colour.blue;
    }

    void fill(int left, int top, int width, int height, Rgb colour) {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                put(x, y, colour);
    }

    QImage take() { return std::move(image_); }

private:
    QImage image_;
    uchar *bits_ = nullptr;
    qsizetype stride_ = 0;
};

struct Box {
    int left, top, width, height;
    int right() const { return left + width - 1; }
    int bottom() const { return top + height - 1; }
};

const MapMarkerRows &shapeOf(Mark mark, bool narrowEntrance) {
    switch (mark) {
    case Mark::Shop:
        return kShop;
    case Mark::Treasure:
        return kTreasure;
    case Mark::Entrance:
        return narrowEntrance ? kNarrowEntrance : kWideEntrance;
    case Mark::Exit:
        break;
    }
    return kExit;
}

Box markerBox(Cell cell, const MapMarkerRows &shape) {
    return {cellLeft(cell.column) + kMarkerLeft, cellTop(cell.row) + kMarkerTop,
            static_cast<int>(shape[0].size()), kMapMarkerHeight};
}

void drawBorder(Canvas &canvas) {
    canvas.fill(0, 0, kWidth, kBorder, kBlack);
    canvas.fill(0, kHeight - kBorder, kWidth, kBorder, kBlack);
    canvas.fill(0, 0, kBorder, kHeight, kBlack);
    canvas.fill(kWidth - kBorder, 0, kBorder, kHeight, kBlack);
}

// The inner grid lines, each with its openings left white.
void drawGrid(Canvas &canvas, const ChapterMap &map) {
    for (int n = 1; n < kCells; ++n) {
        const int y = cellTop(n) + kCellHeight;
        const int x = cellLeft(n) + kCellWidth;
        canvas.fill(kBorder, y, kWidth - 2 * kBorder, 1, kBlack);
        canvas.fill(x, kBorder, 1, kHeight - 2 * kBorder, kBlack);
        for (int side = 1; side <= kCells; ++side) {
            if (map.belowRow[n - 1] & (1u << side))
                canvas.fill(cellLeft(side) + kGapAcrossFrom, y, kGapAcrossLength, 1, kWhite);
            if (map.rightOfColumn[n - 1] & (1u << side))
                canvas.fill(x, cellTop(side) + kGapDownFrom, 1, kGapDownLength, kWhite);
        }
    }
}

void drawMarker(Canvas &canvas, const Box &box, const MapMarkerRows &shape) {
    for (int row = 0; row < box.height; ++row)
        for (int column = 0; column < box.width; ++column)
            if (shape[row][column] == '#')
                canvas.put(box.left + column, box.top + row, kBlack);
}

struct Point {
    int x, y;
};

// The unit step from one cell towards the next one along a row or a column.
Point stepBetween(Cell from, Cell to) {
    return {(to.column > from.column) - (to.column < from.column),
            (to.row > from.row) - (to.row < from.row)};
}

// The point on the route's line through `cell` that lies kRouteClearance
// pixels outside `box`, on the side that `away` points to.
Point outside(const Box &box, Cell cell, Point away) {
    Point point{middleX(cell.column), middleY(cell.row)};
    if (away.x > 0)
        point.x = box.right() + kRouteClearance;
    if (away.x < 0)
        point.x = box.left - kRouteClearance;
    if (away.y > 0)
        point.y = box.bottom() + kRouteClearance;
    if (away.y < 0)
        point.y = box.top - kRouteClearance;
    return point;
}

void drawLine(Canvas &canvas, Point from, Point to) {
    const Point step{(to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y)};
    for (Point at = from;; at = {at.x + step.x, at.y + step.y}) {
        canvas.put(at.x, at.y, kRed);
        if (at.x == to.x && at.y == to.y)
            break;
    }
}

// The red route: from beside the entrance through the middles of the turning
// cells to a V-shaped arrowhead whose tip points at the exit.
void drawRoute(Canvas &canvas, std::span<const Cell> route, const Box &entrance, const Box &exit) {
    if (route.size() < 2)
        return;
    const Cell last = route.back();
    const Point leaving = stepBetween(route[0], route[1]);
    const Point arriving = stepBetween(route[route.size() - 2], last);

    Point at = outside(entrance, route[0], leaving);
    for (size_t n = 1; n + 1 < route.size(); ++n) {
        const Point corner{middleX(route[n].column), middleY(route[n].row)};
        drawLine(canvas, at, corner);
        at = corner;
    }
    const Point tip = outside(exit, last, {-arriving.x, -arriving.y});
    drawLine(canvas, at, tip);

    // Two strokes of three pixels, meeting at the tip.
    const Point across{arriving.y, arriving.x};
    for (int side : {-1, 1}) {
        const Point end{tip.x - 2 * arriving.x + 2 * side * across.x,
                        tip.y - 2 * arriving.y + 2 * side * across.y};
        drawLine(canvas, tip, end);
    }
}

QImage draw(const ChapterMap &map) {
    Canvas canvas;
    drawBorder(canvas);
    drawGrid(canvas, map);
    Box entrance{}, exit{};
    for (const Placed &placed : map.markers) {
        const MapMarkerRows &shape = shapeOf(placed.mark, map.narrowEntrance);
        const Box box = markerBox(placed.cell, shape);
        drawMarker(canvas, box, shape);
        if (placed.mark == Mark::Entrance)
            entrance = box;
        if (placed.mark == Mark::Exit)
            exit = box;
    }
    drawRoute(canvas, map.route, entrance, exit);
    return canvas.take();
}

} // namespace

QImage chapterMap(int chapter) {
    if (chapter < 1 || chapter > static_cast<int>(std::size(kChapters)))
        return {};
    return draw(kChapters[chapter - 1]);
}

} // namespace art::detail
