// The drawn pictures and the icon, checked pixel by pixel: the colours each
// may use, where its drawing lies, and landmarks a viewer looks for.
#include "art/drawings.h"
#include "art/icon_sizes.h"
#include "art/pictures.h"
#include "art/raster.h"

#include <QRect>
#include <QSet>
#include <QTest>

#include <algorithm>
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>

namespace {

int level(QRgb c) {
    return qRed(c);
}

// The smallest rectangle holding every pixel of `area` that passes `test`.
QRect boundsOf(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test) {
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (test(image.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

int countIn(const QImage &image, const QRect &area, const std::function<bool(QRgb)> &test) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

const auto isLight = [](QRgb c) {
    return level(c) >= 208;
};
const auto isNotWhite = [](QRgb c) {
    return c != qRgb(255, 255, 255);
};
const auto isBlack = [](QRgb c) {
    return c == qRgb(0, 0, 0);
};

} // namespace

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void blankUsesBlackWhiteAndThreeGreys();
    void blankHasTheMapFrameAndNoGrid();
    void blankLetteringIsCentredInItsBox();
    void blankCapitalsAreThirteenPixelsTall();

    void splashIsNeutralGreyOnBlack();
    void splashTitleLinesSpanTheirRows_data();
    void splashTitleLinesSpanTheirRows();
    void splashTitleLettersAreWhiteOutlinesAroundBlack();
    void splashPortraitLandmarksHaveLines_data();
    void splashPortraitLandmarksHaveLines();
    void splashHiddenRowsHoldOnlyLineEnds();
    void splashFringeHangsInDenseStrands_data();
    void splashFringeHangsInDenseStrands();
    void splashEyesShowOnlyBetweenStrands();

    void bossIsBlackOnWhiteWithinItsExtent();
    void bossLandmarksAreInked_data();
    void bossLandmarksAreInked();
    void bossCapeEdgesAreStippled();
    void bossFaceOpeningIsSmallWithinTheHelmet();
    void bossHiltStandsClearAboveTheShoulder();

    void iconHasItsPaletteAndFormat();
    void iconEyeIsInTheLowerMiddle();
    void iconHairFillsTheRightThird();
    void iconSizesKeepThePalette_data();
    void iconSizesKeepThePalette();

    void trianglesSharingAnEdgeLeaveNoGap_data();
    void trianglesSharingAnEdgeLeaveNoGap();

    void everyPictureIsDistinct();

    void carriedPictureEqualsItsDrawing_data();
    void carriedPictureEqualsItsDrawing();
    void carriedIconEqualsItsDrawing();
    void carriedPicturesAreIndependentCopies();
};

void TestPictures::blankUsesBlackWhiteAndThreeGreys() {
    const QImage image = art::render(art::Picture::Blank);
    QCOMPARE(image.size(), QSize(113, 128));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    const QSet<QRgb> allowed = {qRgb(0, 0, 0), qRgb(127, 127, 127), qRgb(159, 159, 159),
                                qRgb(191, 191, 191), qRgb(255, 255, 255)};
    QSet<QRgb> used;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            used.insert(image.pixel(x, y));
    QCOMPARE(used, allowed); // each colour is allowed, and the edges use all three greys
}

void TestPictures::blankHasTheMapFrameAndNoGrid() {
    const QImage image = art::render(art::Picture::Blank);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 113; ++x) {
            const bool frame = x < 2 || x > 110 || y < 2 || y > 125;
            if (frame)
                QVERIFY2(isBlack(image.pixel(x, y)), qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    // Just inside the frame the paper is white all round.
    QCOMPARE(countIn(image, QRect(2, 2, 109, 1), isNotWhite), 0);
    QCOMPARE(countIn(image, QRect(2, 125, 109, 1), isNotWhite), 0);
    QCOMPARE(countIn(image, QRect(2, 2, 1, 124), isNotWhite), 0);
    QCOMPARE(countIn(image, QRect(110, 2, 1, 124), isNotWhite), 0);
    // No grid: the chapter maps' grid lines would be here.
    for (int x : {23, 45, 67, 89})
        QVERIFY(countIn(image, QRect(x, 2, 1, 124), isBlack) < 20);
    for (int y : {26, 51, 76, 101})
        QVERIFY(countIn(image, QRect(2, y, 109, 1), isBlack) < 20);
}

void TestPictures::blankLetteringIsCentredInItsBox() {
    const QImage image = art::render(art::Picture::Blank);
    const QRect ink = boundsOf(image, QRect(2, 2, 109, 124), isNotWhite);
    QVERIFY2(
        QRect(20, 45, 72, 39).contains(ink),
        qPrintable(
            QString("%1,%2 %3x%4").arg(ink.x()).arg(ink.y()).arg(ink.width()).arg(ink.height())));
    QVERIFY(ink.width() >= 60);
    QVERIFY(ink.height() >= 32);
    QVERIFY(std::abs(ink.left() + ink.right() - 112) <= 4);
    QVERIFY(std::abs(ink.top() + ink.bottom() - 127) <= 4);
    // Two lines with clear paper between them.
    bool gap = false;
    for (int y = 61; y <= 69; ++y)
        gap = gap || countIn(image, QRect(2, y, 109, 1), isNotWhite) == 0;
    QVERIFY(gap);
    QVERIFY(countIn(image, QRect(2, 48, 109, 12), isBlack) > 60);
    QVERIFY(countIn(image, QRect(2, 70, 109, 12), isBlack) > 60);
}

void TestPictures::blankCapitalsAreThirteenPixelsTall() {
    const QImage image = art::render(art::Picture::Blank);
    const QRect ink = boundsOf(image, QRect(2, 2, 109, 124), isNotWhite);
    // The M: the first line's leftmost letter, no part of it below the baseline.
    const QRect m =
        boundsOf(image, QRect(ink.left(), 40, 14, 24), [](QRgb c) { return level(c) <= 159; });
    QVERIFY2(m.height() >= 12 && m.height() <= 14, qPrintable(QString::number(m.height())));
}

void TestPictures::splashIsNeutralGreyOnBlack() {
    const QImage image = art::render(art::Picture::Splash);
    QCOMPARE(image.size(), QSize(188, 239));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y);
            const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
            const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
            QVERIFY(hi - lo <= 8);
            // Lines are light, the ground is black or a near-black speckle.
            QVERIFY2(hi <= 48 || lo >= 208, qPrintable(QString("%1,%2").arg(x).arg(y)));
            dark += hi <= 48 ? 1 : 0;
        }
    const double share = double(dark) / (188 * 239);
    QVERIFY2(share > 0.7 && share < 0.97, qPrintable(QString::number(share)));
}

void TestPictures::splashTitleLinesSpanTheirRows_data() {
    QTest::addColumn<QRect>("search");
    QTest::addColumn<QRect>("expected");
    QTest::addColumn<int>("slack");
    // Line one, above its descender; line two, within its own rows.
    QTest::newRow("first line") << QRect(0, 0, 188, 26) << QRect(QPoint(6, 2), QPoint(174, 25))
                                << 1;
    QTest::newRow("second line") << QRect(0, 30, 188, 20) << QRect(QPoint(45, 30), QPoint(141, 49))
                                 << 6;
}

void TestPictures::splashTitleLinesSpanTheirRows() {
    QFETCH(QRect, search);
    QFETCH(QRect, expected);
    QFETCH(int, slack);
    const QImage image = art::render(art::Picture::Splash);
    const QRect ink = boundsOf(image, search, isLight);
    QCOMPARE(ink.top(), expected.top());
    QVERIFY(std::abs(ink.bottom() - expected.bottom()) <= 1);
    QVERIFY(std::abs(ink.left() - expected.left()) <= slack);
    QVERIFY(std::abs(ink.right() - expected.right()) <= slack);
    QVERIFY(std::abs(ink.left() + ink.right() - 180) <= 6); // centred, give or take bearings
    // Above the first line there is only black.
    QCOMPARE(countIn(image, QRect(0, 0, 188, 2), isLight), 0);
}

void TestPictures::splashTitleLettersAreWhiteOutlinesAroundBlack() {
    const QImage image = art::render(art::Picture::Splash);
    // A letter's outline encloses black: along row 14 (through the capitals
    // and ascenders) lit runs are short, separated by black insides.
    int runs = 0, longest = 0, run = 0;
    for (int x = 0; x < 188; ++x) {
        if (isLight(image.pixel(x, 14))) {
            ++run;
        } else {
            if (run)
                ++runs;
            longest = std::max(longest, run);
            run = 0;
        }
    }
    QVERIFY(runs >= 16);
    QVERIFY(longest <= 3);
    // The one descender reaches row 30 and no lower.
    QVERIFY(countIn(image, QRect(60, 26, 128, 5), isLight) > 0);
}

void TestPictures::splashPortraitLandmarksHaveLines_data() {
    QTest::addColumn<QRect>("area");
    QTest::newRow("hair outline at the left edge") << QRect(0, 78, 3, 18);
    QTest::newRow("crown under the title") << QRect(80, 49, 30, 6);
    QTest::newRow("right jaw") << QRect(113, 163, 9, 9);
    QTest::newRow("left jaw") << QRect(41, 176, 9, 9);
    QTest::newRow("chin") << QRect(68, 210, 14, 7);
    QTest::newRow("fringe over the eyes") << QRect(40, 80, 60, 30);
    QTest::newRow("fringe down the left side") << QRect(2, 180, 30, 56);
    QTest::newRow("strands at the lower right") << QRect(160, 215, 28, 22);
    QTest::newRow("strands under the chin") << QRect(50, 222, 50, 14);
}

void TestPictures::splashPortraitLandmarksHaveLines() {
    QFETCH(QRect, area);
    const QImage image = art::render(art::Picture::Splash);
    QVERIFY(countIn(image, area, isLight) >= 3);
}

void TestPictures::splashHiddenRowsHoldOnlyLineEnds() {
    const QImage image = art::render(art::Picture::Splash);
    // Every lit pixel of the two rows the window cuts off continues a line
    // that comes down from above.
    for (int y = 237; y <= 238; ++y)
        for (int x = 0; x < 188; ++x)
            if (isLight(image.pixel(x, y)))
                QVERIFY(countIn(image, QRect(x - 2, y - 1, 5, 1).intersected(image.rect()),
                                isLight) > 0);
    QVERIFY(countIn(image, QRect(0, 237, 188, 2), isLight) > 0);
}

// Lit runs along one row: each strand that crosses it is one run.
int litRuns(const QImage &image, int y, int from, int to) {
    int runs = 0;
    bool inRun = false;
    for (int x = from; x <= to; ++x) {
        const bool lit = isLight(image.pixel(x, y));
        runs += lit && !inRun ? 1 : 0;
        inRun = lit;
    }
    return runs;
}

void TestPictures::splashFringeHangsInDenseStrands_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("atLeast");
    // Across the brows and the eyes, strands every few pixels.
    QTest::newRow("over the brows") << 115 << 42 << 125 << 16;
    QTest::newRow("over the eyes") << 132 << 42 << 125 << 16;
    // Down the left side, past the cheek and to the bottom.
    QTest::newRow("left side by the jaw") << 190 << 0 << 40 << 8;
    QTest::newRow("left side at the bottom") << 234 << 0 << 40 << 7;
}

void TestPictures::splashFringeHangsInDenseStrands() {
    QFETCH(int, row);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, atLeast);
    const QImage image = art::render(art::Picture::Splash);
    const int runs = litRuns(image, row, from, to);
    QVERIFY2(runs >= atLeast, qPrintable(QString::number(runs)));
    // The strands hang: most lit pixels of the band continue straight down.
    int lit = 0, vertical = 0;
    for (int x = from; x <= to; ++x)
        if (isLight(image.pixel(x, row))) {
            ++lit;
            vertical += countIn(image, QRect(x - 1, row + 1, 3, 1), isLight) > 0 ? 1 : 0;
        }
    QVERIFY2(vertical * 10 >= lit * 9, qPrintable(QString("%1 of %2").arg(vertical).arg(lit)));
}

void TestPictures::splashEyesShowOnlyBetweenStrands() {
    const QImage image = art::render(art::Picture::Splash);
    // Where the eyes are, no contour runs across more than a strand's gap:
    // every horizontal run of light is at most 4 pixels long (two strands
    // side by side, one of them a wide one).
    for (int y = 118; y <= 150; ++y) {
        int run = 0;
        for (int x = 42; x <= 125; ++x) {
            run = isLight(image.pixel(x, y)) ? run + 1 : 0;
            QVERIFY2(run <= 4, qPrintable(QString("%1,%2").arg(x).arg(y)));
        }
    }
}

void TestPictures::bossIsBlackOnWhiteWithinItsExtent() {
    const QImage image = art::render(art::Picture::Boss);
    QCOMPARE(image.size(), QSize(113, 128));
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(countIn(image, image.rect(),
                     [](QRgb c) { return c != qRgb(0, 0, 0) && c != qRgb(255, 255, 255); }),
             0);
    const QRect ink = boundsOf(image, image.rect(), isBlack);
    QCOMPARE(ink, QRect(QPoint(5, 24), QPoint(96, 121)));
    // No border: the corners and the edges are white.
    QCOMPARE(countIn(image, QRect(0, 0, 113, 24), isBlack), 0);
    QCOMPARE(countIn(image, QRect(0, 0, 2, 128), isBlack), 0);
    QCOMPARE(countIn(image, QRect(97, 0, 16, 128), isBlack), 0);
}

void TestPictures::bossLandmarksAreInked_data() {
    QTest::addColumn<QRect>("area");
    QTest::addColumn<int>("atLeast");
    QTest::newRow("face opening") << QRect(QPoint(50, 29), QPoint(61, 36)) << 35;
    QTest::newRow("hood") << QRect(QPoint(40, 24), QPoint(71, 46)) << 250;
    QTest::newRow("hilt") << QRect(QPoint(74, 24), QPoint(84, 45)) << 30;
    QTest::newRow("collar") << QRect(QPoint(30, 44), QPoint(86, 57)) << 150;
    QTest::newRow("hem, left") << QRect(QPoint(5, 110), QPoint(30, 121)) << 20;
    QTest::newRow("hem, right") << QRect(QPoint(70, 110), QPoint(96, 121)) << 20;
}

void TestPictures::bossLandmarksAreInked() {
    QFETCH(QRect, area);
    QFETCH(int, atLeast);
    const QImage image = art::render(art::Picture::Boss);
    QVERIFY2(countIn(image, area, isBlack) >= atLeast,
             qPrintable(QString::number(countIn(image, area, isBlack))));
}

void TestPictures::bossCapeEdgesAreStippled() {
    const QImage image = art::render(art::Picture::Boss);
    // Shading, not a solid fill: the cloth near the edges is partly inked,
    // and the plain cloth between edge and fold mostly white.
    const double edge = countIn(image, QRect(12, 85, 6, 15), isBlack) / 90.0;
    const double plain = countIn(image, QRect(36, 70, 10, 20), isBlack) / 200.0;
    QVERIFY2(edge > 0.2 && edge < 0.85, qPrintable(QString::number(edge)));
    QVERIFY2(plain < 0.2, qPrintable(QString::number(plain)));
    // The ragged hem: its lowest ink varies from column to column.
    QSet<int> bottoms;
    for (int x = 8; x <= 94; ++x) {
        int bottom = 0;
        for (int y = 100; y < 128; ++y)
            if (isBlack(image.pixel(x, y)))
                bottom = y;
        QVERIFY(bottom >= 110 && bottom <= 121);
        bottoms.insert(bottom);
    }
    QVERIFY(bottoms.size() >= 6);
}

void TestPictures::bossFaceOpeningIsSmallWithinTheHelmet() {
    const QImage image = art::render(art::Picture::Boss);
    const QRect helmet(QPoint(46, 25), QPoint(65, 38));
    // The opening is a dark slit: its longest black run along a row is a
    // third to two thirds of the helmet's width, well clear of its sides.
    int longest = 0, row = -1;
    for (int y = 27; y <= 36; ++y) {
        int run = 0;
        for (int x = 49; x <= 62; ++x) {
            run = isBlack(image.pixel(x, y)) ? run + 1 : 0;
            if (run > longest)
                longest = run, row = y;
        }
    }
    QVERIFY2(longest >= 6 && longest <= 13, qPrintable(QString::number(longest)));
    QVERIFY(row >= 28 && row <= 34);
    // Small: most of the helmet is light metal around it, not a black box.
    const int dark = countIn(image, helmet.adjusted(2, 2, -2, -2), isBlack);
    const int all = (helmet.width() - 4) * (helmet.height() - 4);
    QVERIFY2(dark * 2 < all, qPrintable(QString("%1 of %2").arg(dark).arg(all)));
    // The helmet has an outline on both sides and on top.
    QVERIFY(countIn(image, QRect(46, 27, 1, 10), isBlack) >= 8);
    QVERIFY(countIn(image, QRect(65, 27, 1, 10), isBlack) >= 8);
    QVERIFY(countIn(image, QRect(48, 25, 16, 1), isBlack) >= 14);
}

void TestPictures::bossHiltStandsClearAboveTheShoulder() {
    const QImage image = art::render(art::Picture::Boss);
    // Pommel at the top of the picture's ink, a cross-guard wider than the
    // grip, and white between hilt and helmet.
    QVERIFY(countIn(image, QRect(74, 24, 11, 1), isBlack) >= 1);
    int widest = 0, widestRow = 0;
    for (int y = 28; y <= 44; ++y) {
        const int n = countIn(image, QRect(72, y, 15, 1), isBlack);
        if (n > widest)
            widest = n, widestRow = y;
    }
    QVERIFY2(widest >= 9, qPrintable(QString::number(widest)));
    QVERIFY(widestRow >= 32 && widestRow <= 42);
    QCOMPARE(countIn(image, QRect(QPoint(66, 24), QPoint(73, 35)), isBlack), 0);
    QVERIFY(countIn(image, QRect(QPoint(77, 28), QPoint(81, 35)), isBlack) >= 10); // the grip
}

void TestPictures::iconHasItsPaletteAndFormat() {
    const QImage icon = art::icon();
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(icon.format(), QImage::Format_Indexed8);
    QVERIFY(!icon.hasAlphaChannel());
    const QList<QRgb> table = icon.colorTable();
    QCOMPARE(table.size(), 256);
    const QList<QRgb> first = {qRgb(0, 0, 0),       qRgb(255, 176, 136), qRgb(255, 192, 160),
                               qRgb(255, 160, 112), qRgb(255, 0, 0),     qRgb(255, 255, 255),
                               qRgb(255, 255, 0),   qRgb(232, 228, 0),   qRgb(208, 208, 0),
                               qRgb(0, 0, 255)};
    QCOMPARE(table.mid(0, 10), first);
    for (int i = 10; i < 256; ++i)
        QCOMPARE(table[i], qRgb(255, 255, 255));
    QSet<int> used;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            used.insert(icon.pixelIndex(x, y));
    QCOMPARE(used, QSet<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

void TestPictures::iconEyeIsInTheLowerMiddle() {
    const QImage icon = art::icon();
    auto boundsOfIndex = [&](int index) {
        QRect box;
        int n = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (icon.pixelIndex(x, y) == index) {
                    box |= QRect(x, y, 1, 1);
                    ++n;
                }
        return std::pair(box, n);
    };
    const auto [iris, blue] = boundsOfIndex(9);
    QVERIFY(QRect(QPoint(8, 16), QPoint(23, 31)).contains(iris));
    QVERIFY(blue >= 6 && blue <= 20);
    const auto [eyeball, white] = boundsOfIndex(5);
    QVERIFY(eyeball.contains(iris));
    QVERIFY(white >= 40);
    const auto [touch, red] = boundsOfIndex(4);
    QCOMPARE(red, 2);
    QVERIFY(touch.right() <= eyeball.left() + 2); // at the eye's left corner
    QVERIFY(std::abs(touch.center().y() - eyeball.center().y()) <= 2);
}

void TestPictures::iconHairFillsTheRightThird() {
    const QImage icon = art::icon();
    int yellow = 0, skin = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 22; x < 32; ++x) {
            const int i = icon.pixelIndex(x, y);
            yellow += i >= 6 && i <= 8;
            skin += i >= 1 && i <= 3;
        }
    QVERIFY2(yellow >= 100 && skin <= 6, qPrintable(QString("%1 %2").arg(yellow).arg(skin)));
    // And none of it on the left.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 12; ++x)
            QVERIFY(icon.pixelIndex(x, y) < 6 || icon.pixelIndex(x, y) > 8);
}

void TestPictures::everyPictureIsDistinct() {
    QList<QImage> images;
    for (art::Picture p : art::kAllPictures) {
        images.append(art::render(p));
        QCOMPARE(images.last().format(), QImage::Format_RGB888);
    }
    QCOMPARE(images.size(), 12);
    for (qsizetype i = 0; i < images.size(); ++i)
        for (qsizetype j = i + 1; j < images.size(); ++j)
            QVERIFY2(images[i] != images[j],
                     qPrintable(QString("%1 = %2")
                                    .arg(art::pictureName(art::kAllPictures[i]))
                                    .arg(art::pictureName(art::kAllPictures[j]))));
}

void TestPictures::carriedPictureEqualsItsDrawing_data() {
    QTest::addColumn<art::Picture>("picture");
    for (art::Picture p : art::kAllPictures)
        QTest::newRow(art::pictureName(p)) << p;
}

// The program carries pictures drawn at build time; they must be exactly
// what the drawing routines make now, pixel for pixel, with nothing stale.
void TestPictures::carriedPictureEqualsItsDrawing() {
    QFETCH(art::Picture, picture);
    const QImage carried = art::render(picture);
    const QImage drawn = art::detail::drawn(picture);
    QCOMPARE(carried.format(), QImage::Format_RGB888);
    QCOMPARE(carried.size(), drawn.size());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (carried.pixel(x, y) != drawn.pixel(x, y))
                QFAIL(qPrintable(QString("differs at %1,%2").arg(x).arg(y)));
    QVERIFY(carried == drawn);
}

void TestPictures::carriedIconEqualsItsDrawing() {
    const QImage carried = art::icon();
    const QImage drawn = art::detail::iconImage();
    QCOMPARE(carried.format(), drawn.format());
    QCOMPARE(carried.size(), drawn.size());
    QCOMPARE(carried.colorTable(), drawn.colorTable());
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            QCOMPARE(carried.pixelIndex(x, y), drawn.pixelIndex(x, y));
}

// The carried bytes are constant: writing to one picture changes that copy
// only, never what the next caller gets.
void TestPictures::carriedPicturesAreIndependentCopies() {
    QImage first = art::render(art::Picture::Boss);
    first.fill(qRgb(12, 34, 56));
    QCOMPARE(first.pixel(0, 0), qRgb(12, 34, 56));
    const QImage second = art::render(art::Picture::Boss);
    QCOMPARE(second.pixel(0, 0), qRgb(255, 255, 255));
    QVERIFY(second == art::detail::drawn(art::Picture::Boss));

    QImage icon = art::icon();
    icon.setColor(0, qRgb(1, 2, 3));
    icon.setPixel(0, 0, 5);
    QCOMPARE(art::icon().color(0), qRgb(0, 0, 0));
    QCOMPARE(art::icon().pixelIndex(0, 0), art::detail::iconImage().pixelIndex(0, 0));
}

// Every size of the icon, down to 16 px, shows every colour the 32 px icon uses,
// and no other: the thin black lines and the small spots of colour (the red of
// the cheek, the blue of the eye) survive the halving.
void TestPictures::iconSizesKeepThePalette_data() {
    QTest::addColumn<int>("size");
    for (int size : art::kIconSizes)
        QTest::newRow(qPrintable(QString("%1 px").arg(size))) << size;
}

void TestPictures::iconSizesKeepThePalette() {
    QFETCH(int, size);
    const QImage icon = art::icon();
    QSet<QRgb> wanted;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            wanted.insert(icon.pixel(x, y));
    const QImage sized = art::iconAt(size);
    QCOMPARE(sized.size(), QSize(size, size));
    QSet<QRgb> shown;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (qAlpha(sized.pixel(x, y)) == 255)
                shown.insert(sized.pixel(x, y) | 0xff000000u);
    QCOMPARE(shown, wanted);
}

// Two triangles that share an edge fill the rectangle they make: every pixel of
// it is taken by exactly one of them, none is left out along the shared edge,
// and nothing outside is taken. The corners go round the same way in both, so
// the shared edge runs opposite ways in them.
void TestPictures::trianglesSharingAnEdgeLeaveNoGap_data() {
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("falling"); // the shared edge from top left to bottom right
    for (const auto &[w, h] : std::initializer_list<std::pair<int, int>>{
             {8, 8}, {7, 5}, {5, 7}, {13, 3}, {3, 13}, {20, 9}, {1, 6}})
        for (bool falling : {true, false})
            QTest::newRow(qPrintable(
                QString("%1 x %2, %3").arg(w).arg(h).arg(falling ? "falling" : "rising")))
                << w << h << falling;
}

void TestPictures::trianglesSharingAnEdgeLeaveNoGap() {
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(bool, falling);
    using art::detail::Pt;
    constexpr int kAt = 3; // away from the sheet's edges
    const Pt topLeft{kAt, kAt}, topRight{kAt + width, kAt}, bottomRight{kAt + width, kAt + height},
        bottomLeft{kAt, kAt + height};
    const std::array<Pt, 3> first = falling ? std::array{topLeft, topRight, bottomRight}
                                            : std::array{topLeft, topRight, bottomLeft};
    const std::array<Pt, 3> second = falling ? std::array{bottomRight, bottomLeft, topLeft}
                                             : std::array{topRight, bottomRight, bottomLeft};
    const auto filled = [&](const std::array<Pt, 3> &triangle) {
        art::detail::Sheet sheet(width + 2 * kAt, height + 2 * kAt);
        sheet.fill(triangle);
        return sheet.take();
    };
    const QImage a = filled(first), b = filled(second);
    QStringList wrong;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const bool inside = x >= kAt && x < kAt + width && y >= kAt && y < kAt + height;
            const int takenBy =
                (a.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0) + (b.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0);
            if (takenBy != (inside ? 1 : 0))
                wrong << QString("(%1, %2) by %3").arg(x - kAt).arg(y - kAt).arg(takenBy);
        }
    QVERIFY2(wrong.isEmpty(), qPrintable("pixels taken by the wrong count: " + wrong.join(", ")));
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
