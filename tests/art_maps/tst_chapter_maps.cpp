// The five chapter maps, read back pixel by pixel: frame and grid, the walls
// and openings of the two mazes, the markers in their cells and the red
// routes from entrance to exit.
//
// The expected layouts are written out here on their own, so that a slip in
// the drawing tables shows up as a failure.
#include "art/pictures.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kWhite = qRgb(255, 255, 255);
constexpr QRgb kRed = qRgb(255, 0, 0);

// Grid lines, and the first white pixel of each cell row and column.
constexpr std::array<int, 4> kLineX = {23, 45, 67, 89};
constexpr std::array<int, 4> kLineY = {26, 51, 76, 101};
constexpr std::array<int, 5> kCellLeft = {2, 24, 46, 68, 90};
constexpr std::array<int, 5> kCellTop = {2, 27, 52, 77, 102};
constexpr int kCellWidth = 21;
constexpr int kCellHeight = 24;
// The route's line through each cell column and row.
constexpr std::array<int, 5> kMiddleX = {12, 34, 56, 78, 100};
constexpr std::array<int, 5> kMiddleY = {13, 38, 63, 88, 113};

art::Picture mapOf(int chapter) {
    constexpr art::Picture maps[] = {art::Picture::Chap1, art::Picture::Chap2, art::Picture::Chap3,
                                     art::Picture::Chap4, art::Picture::Chap5};
    return maps[chapter - 1];
}

QRect cellRect(int row, int column) {
    return {kCellLeft[column - 1], kCellTop[row - 1], kCellWidth, kCellHeight};
}

// The smallest rectangle around the black pixels of a cell; null if none.
QRect blackBounds(const QImage &image, const QRect &cell) {
    QRect bounds;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixel(x, y) == kBlack)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

QStringList blackRows(const QImage &image, const QRect &area) {
    QStringList rows;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QString row;
        for (int x = area.left(); x <= area.right(); ++x)
            row += image.pixel(x, y) == kBlack ? u'#' : u'.';
        rows.append(row);
    }
    return rows;
}

// Markers of a map written as "<kind><row><column>", e.g. "E53" for the
// entrance in row 5, column 3; kinds S(hop), T(reasure), E(ntrance), X (exit).
struct Marker {
    QChar kind;
    int row, column;
};

QList<Marker> parseMarkers(const QString &text) {
    QList<Marker> markers;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        markers.append({word[0], word[1].digitValue(), word[2].digitValue()});
    return markers;
}

QList<int> openingsIn(const QList<QList<int>> &lines, int line) {
    return lines.isEmpty() ? QList<int>{} : lines[line - 1];
}

struct Run {
    int from, length;
};

// The stretches of non-black pixels along one cell side.
QList<Run> gapsAlong(const QImage &image, QPoint start, QPoint step, int length) {
    QList<Run> gaps;
    for (int n = 0; n < length; ++n) {
        const QPoint at = start + n * step;
        if (image.pixel(at) == kBlack)
            continue;
        if (!gaps.isEmpty() && gaps.last().from + gaps.last().length == n)
            ++gaps.last().length;
        else
            gaps.append({n, 1});
    }
    return gaps;
}

// An opening is one gap of 4 to 7 pixels in the middle of the side, white or
// (where the route passes) red; a wall has no gap at all.
void checkSide(const QImage &image, QPoint start, QPoint step, int length, bool open,
               const QString &where) {
    const QList<Run> gaps = gapsAlong(image, start, step, length);
    if (!open) {
        QVERIFY2(gaps.isEmpty(), qPrintable(where + ": expected a solid wall"));
        return;
    }
    QVERIFY2(gaps.size() == 1, qPrintable(where + ": expected one opening"));
    const Run gap = gaps.first();
    QVERIFY2(gap.length >= 4 && gap.length <= 7,
             qPrintable(where + QStringLiteral(": opening of %1 px").arg(gap.length)));
    const double gapMiddle = gap.from + (gap.length - 1) / 2.0;
    const double sideMiddle = (length - 1) / 2.0;
    QVERIFY2(std::abs(gapMiddle - sideMiddle) <= 1.0,
             qPrintable(where + ": opening off the middle of the side"));
    for (int n = gap.from; n < gap.from + gap.length; ++n) {
        const QRgb pixel = image.pixel(start + n * step);
        QVERIFY2(pixel == kWhite || pixel == kRed,
                 qPrintable(where + ": opening neither white nor red"));
    }
}

QPoint middleOf(QPoint cell) {
    return {kMiddleX[cell.x() - 1], kMiddleY[cell.y() - 1]};
}

QPoint stepTowards(QPoint from, QPoint to) {
    const QPoint d = to - from;
    return {(d.x() > 0) - (d.x() < 0), (d.y() > 0) - (d.y() < 0)};
}

void addLine(QSet<std::pair<int, int>> &pixels, QPoint from, QPoint to) {
    const QPoint step = stepTowards(from, to);
    for (QPoint at = from;; at += step) {
        pixels.insert({at.x(), at.y()});
        if (at == to)
            break;
    }
}

// How far along `step` the pixel `at` lies beyond the edge of `box`: 1 for
// the pixel just outside it.
int distanceBeyond(const QRect &box, QPoint at, QPoint step) {
    if (step.x() > 0)
        return at.x() - box.right();
    if (step.x() < 0)
        return box.left() - at.x();
    if (step.y() > 0)
        return at.y() - box.bottom();
    return box.top() - at.y();
}

// Walks from the edge of `box` along `step` to the first red pixel.
QPoint firstRedBeyond(const QImage &image, const QRect &box, QPoint onLine, QPoint step) {
    QPoint at = onLine;
    while (QRect(box).contains(at))
        at += step;
    while (image.rect().contains(at) && image.pixel(at) != kRed)
        at += step;
    return at;
}

} // namespace

class ChapterMaps : public QObject {
    Q_OBJECT

private slots:
    void hasFrameAndGridWithBlackCrossings_data();
    void hasFrameAndGridWithBlackCrossings();
    void cellSidesAreWallsOrOpenings_data();
    void cellSidesAreWallsOrOpenings();
    void usesOnlyItsColours_data();
    void usesOnlyItsColours();
    void markersStandInTheirCellsInTheLegendsShapes_data();
    void markersStandInTheirCellsInTheLegendsShapes();
    void routeLeadsFromEntranceToAnArrowAtTheExit_data();
    void routeLeadsFromEntranceToAnArrowAtTheExit();

private:
    static void addChapters();
};

void ChapterMaps::addChapters() {
    QTest::addColumn<int>("chapter");
    for (int chapter = 1; chapter <= 5; ++chapter)
        QTest::addRow("chapter %d", chapter) << chapter;
}

void ChapterMaps::hasFrameAndGridWithBlackCrossings_data() {
    addChapters();
}

void ChapterMaps::hasFrameAndGridWithBlackCrossings() {
    QFETCH(int, chapter);

    const QImage image = art::render(mapOf(chapter));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(113, 128));

    for (int x = 0; x < 113; ++x)
        for (int y : {0, 1, 126, 127})
            QCOMPARE(image.pixel(x, y), kBlack);
    for (int y = 0; y < 128; ++y)
        for (int x : {0, 1, 111, 112})
            QCOMPARE(image.pixel(x, y), kBlack);

    // Where grid lines meet each other or the border, the pixel stays black.
    for (int x : kLineX) {
        QCOMPARE(image.pixel(x, 2), kBlack);
        QCOMPARE(image.pixel(x, 125), kBlack);
        for (int y : kLineY) {
            QCOMPARE(image.pixel(x, y), kBlack);
            QCOMPARE(image.pixel(2, y), kBlack);
            QCOMPARE(image.pixel(110, y), kBlack);
        }
    }
    // Next to the border, inside every cell, the map is white.
    for (int column = 1; column <= 5; ++column)
        for (int row = 1; row <= 5; ++row) {
            const QRect cell = cellRect(row, column);
            QCOMPARE(image.pixel(cell.topLeft()), kWhite);
            QCOMPARE(image.pixel(cell.bottomRight()), kWhite);
        }
}

void ChapterMaps::cellSidesAreWallsOrOpenings_data() {
    QTest::addColumn<int>("chapter");
    // For each of the four lines between cell rows: the columns that open.
    QTest::addColumn<QList<QList<int>>>("betweenRows");
    // For each of the four lines between cell columns: the rows that open.
    QTest::addColumn<QList<QList<int>>>("betweenColumns");

    QTest::newRow("chapter 1, solid") << 1 << QList<QList<int>>{} << QList<QList<int>>{};
    QTest::newRow("chapter 2, maze of 23 openings")
        << 2 << QList<QList<int>>{{1, 2, 5}, {1, 2, 5}, {1, 4, 5}, {2, 4}}
        << QList<QList<int>>{{1, 5}, {2, 3, 4, 5}, {2, 3, 4, 5}, {2, 4}};
    QTest::newRow("chapter 3, solid") << 3 << QList<QList<int>>{} << QList<QList<int>>{};
    QTest::newRow("chapter 4, maze of 28 openings")
        << 4 << QList<QList<int>>{{4, 5}, {1, 2, 4}, {3, 4, 5}, {1, 2, 3, 5}}
        << QList<QList<int>>{{1, 2, 3, 4, 5}, {1, 2, 3, 4}, {1, 4, 5}, {1, 2, 3, 5}};
    QTest::newRow("chapter 5, solid") << 5 << QList<QList<int>>{} << QList<QList<int>>{};
}

void ChapterMaps::cellSidesAreWallsOrOpenings() {
    QFETCH(int, chapter);
    QFETCH(QList<QList<int>>, betweenRows);
    QFETCH(QList<QList<int>>, betweenColumns);

    const QImage image = art::render(mapOf(chapter));
    for (int line = 1; line <= 4; ++line) {
        for (int n = 1; n <= 5; ++n) {
            checkSide(
                image, {kCellLeft[n - 1], kLineY[line - 1]}, {1, 0}, kCellWidth,
                openingsIn(betweenRows, line).contains(n),
                QStringLiteral("between rows %1 and %2, column %3").arg(line).arg(line + 1).arg(n));
            checkSide(
                image, {kLineX[line - 1], kCellTop[n - 1]}, {0, 1}, kCellHeight,
                openingsIn(betweenColumns, line).contains(n),
                QStringLiteral("between columns %1 and %2, row %3").arg(line).arg(line + 1).arg(n));
        }
    }
}

void ChapterMaps::usesOnlyItsColours_data() {
    QTest::addColumn<int>("chapter");
    QTest::addColumn<bool>("hasRoute");
    QTest::newRow("chapter 1") << 1 << false;
    QTest::newRow("chapter 2") << 2 << true;
    QTest::newRow("chapter 3") << 3 << false;
    QTest::newRow("chapter 4") << 4 << true;
    QTest::newRow("chapter 5") << 5 << false;
}

void ChapterMaps::usesOnlyItsColours() {
    QFETCH(int, chapter);
    QFETCH(bool, hasRoute);

    const QImage image = art::render(mapOf(chapter));
    bool sawRed = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            sawRed |= pixel == kRed;
            const bool allowed = pixel == kBlack || pixel == kWhite || (hasRoute && pixel == kRed);
            QVERIFY2(allowed, qPrintable(QStringLiteral("colour %1 at %2, %3")
                                             .arg(pixel & 0xffffff, 6, 16, QChar(u'0'))
                                             .arg(x)
                                             .arg(y)));
        }
    QCOMPARE(sawRed, hasRoute);
}

void ChapterMaps::markersStandInTheirCellsInTheLegendsShapes_data() {
    QTest::addColumn<int>("chapter");
    QTest::addColumn<QString>("markers");
    QTest::addColumn<QStringList>("entrance");

    const QStringList narrowE = {
        "#####", //
        "#....", //
        "#....", //
        "####.", //
        "#....", //
        "#....", //
        "#####", //
    };
    const QStringList wideE = {
        "########", //
        "#.......", //
        "#.......", //
        "######..", //
        "#.......", //
        "#.......", //
        "########", //
    };
    QTest::newRow("chapter 1") << 1 << "E11 S13 S22 S31 S34 X44" << narrowE;
    QTest::newRow("chapter 2") << 2 << "T15 X41 T51 E53" << wideE;
    QTest::newRow("chapter 3") << 3 << "E15 X51" << wideE;
    QTest::newRow("chapter 4") << 4 << "E31 X11" << wideE;
    QTest::newRow("chapter 5") << 5 << "E51 X35" << wideE;
}

void ChapterMaps::markersStandInTheirCellsInTheLegendsShapes() {
    QFETCH(int, chapter);
    QFETCH(QString, markers);
    QFETCH(QStringList, entrance);

    // The star, the chest and the X are the legend's black pixels exactly.
    const auto legendShape = [](art::Picture picture) {
        const QImage legend = art::render(picture);
        return blackRows(legend, blackBounds(legend, legend.rect()));
    };
    const QHash<QChar, QStringList> shapes = {
        {u'S', legendShape(art::Picture::Shop)},
        {u'T', legendShape(art::Picture::Treasure)},
        {u'X', legendShape(art::Picture::Exit)},
        {u'E', entrance},
    };

    const QImage image = art::render(mapOf(chapter));
    const QList<Marker> expected = parseMarkers(markers);
    for (int row = 1; row <= 5; ++row) {
        for (int column = 1; column <= 5; ++column) {
            const QString where = QStringLiteral("row %1, column %2").arg(row).arg(column);
            const QRect cell = cellRect(row, column);
            const QRect bounds = blackBounds(image, cell);
            const auto marker = std::find_if(expected.begin(), expected.end(), [&](auto m) {
                return m.row == row && m.column == column;
            });
            if (marker == expected.end()) {
                QVERIFY2(bounds.isNull(), qPrintable(where + ": expected an empty cell"));
                continue;
            }
            QVERIFY2(!bounds.isNull(), qPrintable(where + ": expected a marker"));
            const int left = bounds.left() - cell.left();
            const int top = bounds.top() - cell.top();
            QVERIFY2(left >= 5 && left <= 8,
                     qPrintable(where + QStringLiteral(": left edge %1 px in").arg(left)));
            QVERIFY2(top >= 8 && top <= 10,
                     qPrintable(where + QStringLiteral(": top edge %1 px in").arg(top)));
            QCOMPARE(blackRows(image, bounds), shapes.value(marker->kind));
        }
    }
}

void ChapterMaps::routeLeadsFromEntranceToAnArrowAtTheExit_data() {
    QTest::addColumn<int>("chapter");
    // The cells the route passes where it starts, turns and ends, each as
    // (column, row).
    QTest::addColumn<QList<QPoint>>("legs");

    QTest::newRow("chapter 2, ending down at the exit")
        << 2 << QList<QPoint>{{3, 5}, {4, 5}, {4, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 4}};
    QTest::newRow("chapter 4, ending left at the exit")
        << 4 << QList<QPoint>{{1, 3}, {3, 3}, {3, 5}, {5, 5}, {5, 3}, {4, 3}, {4, 1}, {1, 1}};
}

void ChapterMaps::routeLeadsFromEntranceToAnArrowAtTheExit() {
    QFETCH(int, chapter);
    QFETCH(QList<QPoint>, legs);

    const QImage image = art::render(mapOf(chapter));
    const QPoint first = legs.first();
    const QPoint last = legs.last();
    const QRect entrance = blackBounds(image, cellRect(first.y(), first.x()));
    const QRect exit = blackBounds(image, cellRect(last.y(), last.x()));
    QVERIFY(!entrance.isNull());
    QVERIFY(!exit.isNull());

    // Start: on the first leg's line, 2 to 4 px beyond the E, white between.
    const QPoint leaving = stepTowards(first, legs[1]);
    const QPoint start = firstRedBeyond(image, entrance, middleOf(first), leaving);
    QVERIFY(image.rect().contains(start));
    const int startGap = distanceBeyond(entrance, start, leaving);
    QVERIFY2(startGap >= 2 && startGap <= 4,
             qPrintable(QStringLiteral("route starts %1 px from the E").arg(startGap)));

    // Tip: on the last leg's line, 1 to 4 px before the X, which the line
    // runs through.
    const QPoint arriving = stepTowards(legs[legs.size() - 2], last);
    const QPoint tip = firstRedBeyond(image, exit, middleOf(last), -arriving);
    QVERIFY(image.rect().contains(tip));
    const int tipGap = distanceBeyond(exit, tip, -arriving);
    QVERIFY2(tipGap >= 1 && tipGap <= 4,
             qPrintable(QStringLiteral("arrow tip %1 px from the X").arg(tipGap)));
    if (arriving.x() != 0)
        QVERIFY(tip.y() >= exit.top() && tip.y() <= exit.bottom());
    else
        QVERIFY(tip.x() >= exit.left() && tip.x() <= exit.right());

    // The route: straight legs through the middles of the turning cells,
    // then a V of two three-pixel strokes meeting at the tip.
    QSet<std::pair<int, int>> route;
    QPoint at = start;
    for (qsizetype n = 1; n + 1 < legs.size(); ++n) {
        addLine(route, at, middleOf(legs[n]));
        at = middleOf(legs[n]);
    }
    addLine(route, at, tip);
    const QPoint across(arriving.y(), arriving.x());
    addLine(route, tip, tip - 2 * arriving + 2 * across);
    addLine(route, tip, tip - 2 * arriving - 2 * across);

    for (const auto &[x, y] : route)
        QVERIFY2(image.pixel(x, y) == kRed,
                 qPrintable(QStringLiteral("no red at %1, %2 on the route").arg(x).arg(y)));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == kRed)
                QVERIFY2(route.contains({x, y}),
                         qPrintable(QStringLiteral("red off the route at %1, %2").arg(x).arg(y)));

    // The route never runs over a marker.
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column) {
            const QRect marker = blackBounds(image, cellRect(row, column));
            for (const auto &[x, y] : route)
                QVERIFY2(!marker.contains(x, y),
                         qPrintable(QStringLiteral("route over the marker in row %1, column %2")
                                        .arg(row)
                                        .arg(column)));
        }
}

QTEST_GUILESS_MAIN(ChapterMaps)
#include "tst_chapter_maps.moc"
