#include "drawings.h"
#include "raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <vector>

// The chapter 3 boss: a figure standing in a long cape, seen from the front.
// A boxy great helm with a small dark face opening; the hilt of a sword worn
// on the back rising above the right shoulder; a heavy collar across broad
// shoulders with studs, a clasp and a scalloped edge; gauntleted hands and a
// belted tunic at the cape's opening; boots under a torn hem. Black lines and
// stippling on white, 1 pixel to the pixel, no antialiasing.
//
// Everything below is shape data in picture pixels (columns x, rows y) and a
// handful of routines that mark black and white pixels on a sheet.
namespace art::detail {

namespace {

// A fixed pseudo-random value in [0, 1024) for a pixel: the stipple grain.
int grain(int x, int y) {
    unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return static_cast<int>(h & 1023u);
}

// The cape.
constexpr int kShoulderRow = 54; // where the cape leaves the collar's ends
constexpr int kFlareRow = 112;   // where its sides reach their widest

// The cape's outer edges at row y: from the shoulders (columns 25 and 89)
// flaring out to columns 5 and 96, the left side blown wider.
int capeLeft(int y) {
    const double t = std::clamp(double(y - kShoulderRow) / (kFlareRow - kShoulderRow), 0.0, 1.0);
    return static_cast<int>(std::lround(25 - 20 * std::pow(t, 1.25)));
}
int capeRight(int y) {
    const double t = std::clamp(double(y - kShoulderRow) / (kFlareRow - kShoulderRow), 0.0, 1.0);
    return static_cast<int>(std::lround(89 + 7 * std::pow(t, 1.25)));
}

// The torn hem, left to right: points of rags and the notches between them.
// The middle stretch is the tunic's hem behind the cape's opening.
constexpr Pt kHemLeft[] = {{5, 117},  {7, 112},  {10, 119}, {13, 113}, {16, 121},
                           {19, 114}, {22, 118}, {25, 112}, {28, 120}, {31, 113},
                           {34, 117}, {37, 111}, {40, 119}, {43, 113}, {45, 116}};
constexpr Pt kHemRight[] = {{67, 116}, {70, 113}, {73, 120}, {76, 112}, {79, 117}, {82, 111},
                            {85, 119}, {88, 113}, {91, 121}, {93, 114}, {95, 118}, {96, 113}};

// The cape's front edges, parting below the clasp to show the figure.
constexpr Curve kOpeningLeft = {{51, 57}, {49, 75}, {46, 95}, {45, 116}};
constexpr Curve kOpeningRight = {{61, 57}, {63, 75}, {66, 95}, {67, 116}};

// Fold lines of the cloth, from under the collar to the hem's rag points.
constexpr Curve kFolds[] = {
    {{31, 55}, {27, 74}, {21, 94}, {16, 120}}, // outer left
    {{40, 58}, {39, 78}, {33, 96}, {28, 119}}, // inner left
    {{72, 58}, {73, 78}, {75, 96}, {73, 119}}, // inner right
    {{81, 55}, {84, 74}, {88, 94}, {91, 120}}, // outer right
};

// The closed outline of the cape: down the left side, along the hem to the
// right, up the right side.
std::vector<Pt> capeOutline() {
    std::vector<Pt> outline;
    for (int y = kShoulderRow; y <= kFlareRow; y += 2)
        outline.push_back({capeLeft(y), y});
    outline.insert(outline.end(), std::begin(kHemLeft), std::end(kHemLeft));
    outline.push_back({56, 114}); // the tunic's hem between the boots
    outline.insert(outline.end(), std::begin(kHemRight), std::end(kHemRight));
    for (int y = kFlareRow; y >= kShoulderRow; y -= 2)
        outline.push_back({capeRight(y), y});
    return outline;
}

// The tunic seen between the cape's front edges.
std::vector<Pt> openingOutline() {
    std::vector<Pt> outline = flatten(kOpeningLeft);
    outline.push_back({56, 114});
    const std::vector<Pt> right = flatten(kOpeningRight);
    outline.insert(outline.end(), right.rbegin(), right.rend());
    return outline;
}

// Shading of the cape: dense stipple along its outer edges that thins out
// over about ten pixels, a soft shadow on the outer side of each fold, and a
// deep shadow inside the front opening.
void shadeCape(Sheet &sheet) {
    Sheet cloth(kMapWidth, kMapHeight), opening(kMapWidth, kMapHeight),
        folds(kMapWidth, kMapHeight);
    const std::vector<Pt> outline = capeOutline();
    cloth.fill(outline);
    opening.fill(openingOutline());
    for (const Curve &fold : kFolds)
        folds.polyline(flatten(fold));

    for (int y = kShoulderRow + 2; y <= 121; ++y) {
        const int left = capeLeft(y), right = capeRight(y);
        for (int x = left; x <= right; ++x) {
            if (!cloth.ink(x, y))
                continue;
            int density = 0; // out of 1024
            if (opening.ink(x, y)) {
                // The tunic under the cape: darker towards the cape's edges.
                const bool nearEdge = !opening.ink(x - 2, y) || !opening.ink(x + 2, y);
                density = nearEdge ? 900 : 700;
            } else {
                const int edge = std::min(x - left, right - x);
                density = std::max(0, 840 - 84 * edge);
                // The fold's shadow lies on its outer side, a pixel or two wide.
                const int out = x < 56 ? 1 : -1;
                if (folds.ink(x + out, y))
                    density = std::max(density, 420);
                // And the cloth darkens into the opening.
                if (opening.ink(x + 2 * out, y))
                    density = std::max(density, 460);
            }
            if (grain(x, y) < density)
                sheet.set(x, y);
        }
    }
}

void drawCape(Sheet &sheet) {
    shadeCape(sheet);
    const std::vector<Pt> outline = capeOutline();
    sheet.polyline(outline);
    sheet.line(outline.back(), outline.front());
    // The sides' outlines are doubled where the cloth turns away.
    for (int y = kShoulderRow + 4; y <= kFlareRow; ++y) {
        sheet.set(capeLeft(y) + 1, y);
        sheet.set(capeRight(y) - 1, y);
    }
    sheet.polyline(flatten(kOpeningLeft));
    sheet.polyline(flatten(kOpeningRight));
    for (const Curve &fold : kFolds)
        sheet.polyline(flatten(fold));
}

// A gauntlet holding the cape's edge, as rows of pixels: '#' black, '.'
// white, ' ' left as it is. A flared cuff, the knuckle plates, the fist.
constexpr const char *kGauntlet[] = {
    " ##### ", //
    "#.....#", //
    "#######", //
    "#.#.#.#", //
    "#.....#", //
    " #...# ", //
    "  ###  ", //
};

void drawHands(Sheet &sheet) {
    for (const int left : {46, 59})
        for (int row = 0; row < 7; ++row)
            for (int column = 0; column < 7; ++column) {
                const char c = kGauntlet[row][column];
                if (c != ' ')
                    sheet.set(left + column, 64 + row, c == '#' ? kBlack : kWhite);
            }
}

// The belt across the tunic, with a square buckle.
void drawBelt(Sheet &sheet) {
    sheet.rect(49, 78, 15, 3, kWhite);
    sheet.line({49, 78}, {63, 78});
    sheet.line({49, 80}, {63, 80});
    sheet.rect(54, 77, 5, 5, kWhite);
    sheet.polyline(std::array<Pt, 5>{{{54, 77}, {58, 77}, {58, 81}, {54, 81}, {54, 77}}});
    sheet.set(56, 79);
}

// Two dark boots under the hem, toes turned out a little.
void drawBoots(Sheet &sheet) {
    constexpr Pt kLeftBoot[] = {{48, 113}, {54, 113}, {54, 121}, {46, 121}, {46, 119}, {48, 117}};
    constexpr Pt kRightBoot[] = {{58, 113}, {64, 113}, {64, 117}, {66, 119}, {66, 121}, {58, 121}};
    for (std::span<const Pt> boot :
         {std::span<const Pt>(kLeftBoot), std::span<const Pt>(kRightBoot)}) {
        sheet.fill(boot);
        sheet.polyline(boot);
    }
    // A glint of light down each shin.
    sheet.line({50, 114}, {50, 117}, kWhite);
    sheet.line({62, 114}, {62, 117}, kWhite);
}

// The collar's upper edge at column x: level at the neck, sloping down over
// the shoulders and rounding off at their ends.
int collarTop(int x) {
    const int d = x < 44 ? 44 - x : x > 67 ? x - 67 : 0; // beyond the neck
    const int round = std::max(0, d - 14);
    return 40 + d * 2 / 5 + round * round / 6;
}

// Its scalloped lower edge: a row of rounded lobes hanging from the band,
// deepest under the clasp.
int collarBottom(int x) {
    const int lobe = (x - 23) % 7; // 0 to 6 across each lobe
    constexpr int kBulge[] = {0, 2, 3, 4, 3, 2, 0};
    const int dip = std::max(0, 6 - std::abs(x - 56) / 3);
    return collarTop(x) + 8 + kBulge[lobe] + dip / 2;
}

constexpr int kCollarLeft = 23, kCollarRight = 89;

void drawCollar(Sheet &sheet) {
    std::vector<Pt> band;
    for (int x = kCollarLeft; x <= kCollarRight; ++x)
        band.push_back({x, collarTop(x)});
    for (int x = kCollarRight; x >= kCollarLeft; --x)
        band.push_back({x, collarBottom(x)});
    sheet.fill(band, kWhite);
    sheet.polyline(band);
    sheet.line(band.back(), band.front());
    // Heavy rim: the upper edge and the outer ends doubled.
    for (int x = kCollarLeft; x <= kCollarRight; ++x)
        sheet.set(x, collarTop(x) + 1);
    sheet.line({kCollarLeft + 1, collarTop(kCollarLeft)},
               {kCollarLeft + 1, collarBottom(kCollarLeft)});
    sheet.line({kCollarRight - 1, collarTop(kCollarRight)},
               {kCollarRight - 1, collarBottom(kCollarRight)});
    // A second, inner layer: a line following the top, and the lobes'
    // shadow on the cape beneath them.
    for (int x = kCollarLeft + 2; x <= kCollarRight - 2; ++x) {
        sheet.set(x, collarTop(x) + 3);
        const int lobe = (x - 23) % 7;
        if (lobe == 0) // the lobes' seams, up into the band
            sheet.line({x, collarBottom(x)}, {x, collarBottom(x) - 3});
        if (lobe >= 2 && lobe <= 4 && grain(x, collarBottom(x) + 1) < 600)
            sheet.set(x, collarBottom(x) + 1);
    }
    // Studs along the band, 2 x 2, on either side of the clasp.
    for (int x = kCollarLeft + 3; x <= kCollarRight - 4; x += 7) {
        if (std::abs(x + 1 - 56) < 6)
            continue;
        const int y = collarTop(x) + 5;
        sheet.rect(x, y, 2, 2);
    }
    // The clasp: a ring with a boss in the middle, set on a diamond.
    constexpr Pt kDiamond[] = {{56, 44}, {62, 50}, {56, 56}, {50, 50}, {56, 44}};
    sheet.fill(kDiamond, kWhite);
    sheet.polyline(kDiamond);
    constexpr Pt kRing[] = {{55, 47}, {57, 47}, {59, 49}, {59, 51}, {57, 53},
                            {55, 53}, {53, 51}, {53, 49}, {55, 47}};
    sheet.polyline(kRing);
    sheet.rect(55, 49, 3, 3);
    sheet.set(56, 50, kWhite);
}

// Above the right shoulder: a round pommel, a wrapped grip, a cross-guard
// with down-turned ends, and the top of the blade before it goes behind the
// collar.
void drawHilt(Sheet &sheet) {
    constexpr Pt kPommel[] = {{78, 24}, {80, 24}, {81, 25}, {81, 26}, {80, 27},
                              {78, 27}, {77, 26}, {77, 25}, {78, 24}};
    sheet.polyline(kPommel);
    sheet.set(79, 25), sheet.set(79, 26);
    sheet.line({78, 28}, {78, 36});
    sheet.line({80, 28}, {80, 36});
    for (int y = 29; y <= 35; y += 2) // the leather wrap
        sheet.set(79, y);
    sheet.rect(74, 37, 11, 2);
    sheet.set(74, 39), sheet.set(84, 39);
    sheet.set(79, 36);
    sheet.line({78, 39}, {78, 45});
    sheet.line({80, 39}, {80, 45});
    sheet.set(79, 40);
}

// A flat-topped great helm, wider at the cheeks, with a raised ridge down the
// middle, a brow band, a small dark face opening with two glints of eyes, a
// row of breathing holes, and a mail coif below it reaching to the collar.
void drawHelmet(Sheet &sheet) {
    // The mail between helmet and collar: a tight pattern of rings.
    for (int y = 38; y <= 41; ++y)
        for (int x = 45; x <= 66; ++x)
            if ((x + (y % 2)) % 2 == 0)
                sheet.set(x, y);

    constexpr Pt kHelm[] = {{48, 25}, {63, 25}, {65, 27}, {65, 36},
                            {64, 38}, {47, 38}, {46, 36}, {46, 27}};
    sheet.fill(kHelm, kWhite);
    sheet.polyline(kHelm);
    sheet.line(kHelm[7], kHelm[0]);
    sheet.line({48, 26}, {63, 26}); // the top plate's edge
    sheet.line({47, 37}, {64, 37}); // and the lower rim, doubled

    // The flanks turn away from the light: a dark stripe and a dotted one.
    for (int y = 27; y <= 36; ++y) {
        sheet.set(47, y), sheet.set(64, y);
        if (y % 2)
            sheet.set(48, y), sheet.set(63, y);
    }

    sheet.line({55, 26}, {55, 29}); // the ridge down the middle
    // The face opening: a narrow slit for the eyes over a short gap for the
    // mouth, the eyes glinting in the dark.
    sheet.rect(51, 30, 10, 3);
    sheet.rect(54, 33, 4, 3);
    sheet.set(53, 31, kWhite);
    sheet.set(58, 31, kWhite);
    for (const int x : {50, 52, 59, 61}) // breathing holes
        sheet.set(x, 35);
    // Rivets beside the slit.
    sheet.set(49, 31), sheet.set(62, 31);
}

} // namespace

QImage bossPicture() {
    Sheet sheet(kMapWidth, kMapHeight);
    drawCape(sheet);
    drawBoots(sheet);
    drawBelt(sheet);
    drawHands(sheet);
    drawHilt(sheet);
    drawCollar(sheet);
    drawHelmet(sheet);
    return sheet.take();
}

} // namespace art::detail
