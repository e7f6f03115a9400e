#include "drawings.h"
#include "marker_shapes.h"
#include "raster.h"

#include <array>
#include <initializer_list>
#include <span>

// The five chapter maps. Each is described as data (its markers, the openings
// in its walls and the cells its route passes) and drawn by one routine.
//
// Geometry, in pixels of the 113 x 128 picture: the black frame two pixels
// thick, then 5 x 5 white cells of 21 x 24 pixels separated by black lines one
// pixel wide (columns 23, 45, 67, 89 and rows 26, 51, 76, 101). Cells are
// named by row and column, 1 to 5 from the top left.
namespace art::detail {

namespace {

constexpr int kBorder = kMapFrame;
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

// The inner grid lines, each with its openings left white.
void drawGrid(Sheet &sheet, const ChapterMap &map) {
    for (int n = 1; n < kCells; ++n) {
        const int y = cellTop(n) + kCellHeight;
        const int x = cellLeft(n) + kCellWidth;
        sheet.rect(kBorder, y, kMapWidth - 2 * kBorder, 1, kBlack);
        sheet.rect(x, kBorder, 1, kMapHeight - 2 * kBorder, kBlack);
        for (int side = 1; side <= kCells; ++side) {
            if (map.belowRow[n - 1] & (1u << side))
                sheet.rect(cellLeft(side) + kGapAcrossFrom, y, kGapAcrossLength, 1, kWhite);
            if (map.rightOfColumn[n - 1] & (1u << side))
                sheet.rect(x, cellTop(side) + kGapDownFrom, 1, kGapDownLength, kWhite);
        }
    }
}

void drawMarker(Sheet &sheet, const Box &box, const MapMarkerRows &shape) {
    for (int row = 0; row < box.height; ++row)
        for (int column = 0; column < box.width; ++column)
            if (shape[row][column] == '#')
                sheet.set(box.left + column, box.top + row, kBlack);
}

// The unit step from one cell towards the next one along a row or a column.
Pt stepBetween(Cell from, Cell to) {
    return {(to.column > from.column) - (to.column < from.column),
            (to.row > from.row) - (to.row < from.row)};
}

// The point on the route's line through `cell` that lies kRouteClearance
// pixels outside `box`, on the side that `away` points to.
Pt outside(const Box &box, Cell cell, Pt away) {
    Pt point{middleX(cell.column), middleY(cell.row)};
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

// The red route: from beside the entrance through the middles of the turning
// cells to a V-shaped arrowhead whose tip points at the exit.
void drawRoute(Sheet &sheet, std::span<const Cell> route, const Box &entrance, const Box &exit) {
    if (route.size() < 2)
        return;
    const Cell last = route.back();
    const Pt leaving = stepBetween(route[0], route[1]);
    const Pt arriving = stepBetween(route[route.size() - 2], last);

    Pt at = outside(entrance, route[0], leaving);
    for (size_t n = 1; n + 1 < route.size(); ++n) {
        const Pt corner{middleX(route[n].column), middleY(route[n].row)};
        sheet.line(at, corner, kRed);
        at = corner;
    }
    const Pt tip = outside(exit, last, {-arriving.x, -arriving.y});
    sheet.line(at, tip, kRed);

    // Two strokes of three pixels, meeting at the tip.
    const Pt across{arriving.y, arriving.x};
    for (int side : {-1, 1}) {
        const Pt end{tip.x - 2 * arriving.x + 2 * side * across.x,
                     tip.y - 2 * arriving.y + 2 * side * across.y};
        sheet.line(tip, end, kRed);
    }
}

QImage draw(const ChapterMap &map) {
    Sheet sheet(kMapWidth, kMapHeight);
    sheet.frame(kBorder);
    drawGrid(sheet, map);
    Box entrance{}, exit{};
    for (const Placed &placed : map.markers) {
        const MapMarkerRows &shape = shapeOf(placed.mark, map.narrowEntrance);
        const Box box = markerBox(placed.cell, shape);
        drawMarker(sheet, box, shape);
        if (placed.mark == Mark::Entrance)
            entrance = box;
        if (placed.mark == Mark::Exit)
            exit = box;
    }
    drawRoute(sheet, map.route, entrance, exit);
    return sheet.take();
}

} // namespace

QImage chapterMap(int chapter) {
    if (chapter < 1 || chapter > static_cast<int>(std::size(kChapters)))
        return {};
    return draw(kChapters[chapter - 1]);
}

} // namespace art::detail
