#include "drawings.h"

#include <array>

namespace art::detail {

namespace {

// The icon, one character per pixel: an extreme close-up of a cartoon face,
// with one blue eye under a black eyebrow and blond hair across the right.
//   #  black          s l d  skin: mid, light, shadow    r  red
//   w  white          Y y o  hair: bright, mid, dark     b  blue
constexpr std::array<const char *, 32> kRows = {
    "lll#lllsssssddd#YYyoo#Yyyo#Yyo#Y", "lll#lllsssssdddd#Yyyo#YYyo#Yyyo#",
    "lll#lllssssssdddd#Yyoo#Yyyo#Yyoo", "llll#llssssssdddd#Yyyo#YYyo#YYyo",
    "llll#llsssssssdddd#Yyoo#Yyyo#Yyo", "llll#llsssssssdddd#Yyyo#YYyoo#Yy",
    "llll#llssssssssdddd#Yyyo#Yyyo#Yy", "llll#llssssssssdddd#Yyyo#YYyoo#Y",
    "llll#llsssssssssdddd#Yyyo#Yyyo#Y", "llll#llsssssssssdddd#YYyo#YYyoo#",
    "llll#llssssss###sdddd#Yyyo#Yyyo#", "lllll#lssss####ssdddd#YYyo#YYyoo",
    "lllll#lss#####ssssdddd#Yyyo#Yyyo", "lllll#ls#####sssssdddd#YYyo#YYyo",
    "lllll######ssssssssdddd#Yyyo#Yyy", "lllll####ssssssssssdddd#YYyoo#Yy",
    "lllll##sssssssssssssdddd#Yyyo#Yy", "lllll#lsssssssssssssdddd#YYyoo#Y",
    "lllll#lssssssssssssssdddd#Yyyo#Y", "lllll#sss###########sdddd#YYyoo#",
    "sssss#ss##wwwwwwwwww#sdddd#Yyyo#", "sssss#s#wwwwbwwbwwwww#dddd#YYyoo",
    "sssss#s#wwwwbwwbwwwww#sdddd#Yyyo", "sssss#rrwwwwbwwbwwwwwssdddd#YYyo",
    "sssss#s#wwwwbbbbwwwww#ssdddd#Yyy", "ssss#sss#wwwwbbwwwww#ssssddd#YYy",
    "ssss#ssss##wwwwwwww#sssssdddd#Yy", "ssss#ssssss########sssssssdddd#Y",
    "ssss#sssssssssssssssssssssdddd#Y", "dddd#dddddddddddddddddddddddddd#",
    "dddd#dddddddddddddddddddddddddd#", "dddd#ddddddddddddddddddddddddddd",
};

constexpr char kKeys[] = "#sldrwYyob"; // palette entries 0 to 9

} // namespace

QImage iconImage() {
    QImage image(32, 32, QImage::Format_Indexed8);
    QList<QRgb> palette(256, qRgb(255, 255, 255));
    const QRgb colours[] = {qRgb(0, 0, 0),       qRgb(255, 176, 136), qRgb(255, 192, 160),
                            qRgb(255, 160, 112), qRgb(255, 0, 0),     qRgb(255, 255, 255),
                            qRgb(255, 255, 0),   qRgb(232, 228, 0),   qRgb(208, 208, 0),
                            qRgb(0, 0, 255)};
    for (int i = 0; i < 10; ++i)
        palette[i] = colours[i];
    image.setColorTable(palette);
    for (int y = 0; y < 32; ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < 32; ++x) {
            const char *key = std::char_traits<char>::find(kKeys, 10, kRows[y][x]);
            line[x] = static_cast<uchar>(key ? key - kKeys : 0);
        }
    }
    return image;
}

} // namespace art::detail
