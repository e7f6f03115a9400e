// The four legend markers, pixel by pixel: black drawings on light grey with a
// one-pixel grey margin, so each shows as a whole grey block on any face.
#include "art/pictures.h"

#include <QStringList>
#include <QTest>

// Renders each marker and compares it, as rows of text, with a drawing written out by hand. Qt
// Test runs the _data slot first and then the test slot once for each row added there, so a
// failure names its marker. The drawings include the margin, so a shifted shape fails too.
class LegendMarkers : public QObject {
    Q_OBJECT

private slots:
    void drawsItsShapeInBlackOnGrey_data();
    void drawsItsShapeInBlackOnGrey();
};

namespace {

constexpr QRgb kBlack = qRgb(0, 0, 0);
constexpr QRgb kGrey = qRgb(192, 192, 192);

// Reads a picture back as rows of '#' (black) and '.' (grey); anything else
// shows as '?'.
QStringList asRows(const QImage &image) {
    QStringList rows;
    for (int y = 0; y < image.height(); ++y) {
        QString row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only exact colours match: a grey of 191, 191, 191 turns into '?', which no expected
            // drawing contains. For RGB888 pixel() returns full alpha, as qRgb() does, so whole
            // values can be compared.
            row += pixel == kBlack ? u'#' : pixel == kGrey ? u'.' : u'?';
        }
        rows.append(row);
    }
    return rows;
}

// The column names and types must match the QFETCH calls in the test slot.
void addMarkerRows() {
    QTest::addColumn<art::Picture>("picture");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("shop: eight-rayed star")
        << art::Picture::Shop
        << QStringList{
               "...........", "..#..#..#..", "...#.#.#...", "....###....", ".#########.",
               "....###....", "...#.#.#...", "..#..#..#..", "...........",
           };
    QTest::newRow("treasure: chest with lid")
        << art::Picture::Treasure
        << QStringList{
               "...........", "..#######..", ".#.......#.", ".#########.", ".#.......#.",
               ".#.......#.", ".#.......#.", ".#########.", "...........",
           };
    // Seven pixels wide, not nine like the others, so two grey columns remain on either side.
    QTest::newRow("entrance: capital E")
        << art::Picture::Entrance
        << QStringList{
               "...........", "..#######..", "..#........", "..#........", "..#####....",
               "..#........", "..#........", "..#######..", "...........",
           };
    QTest::newRow("exit: capital X with feet")
        << art::Picture::Exit
        << QStringList{
               "...........", ".##.....##.", "...#...#...", "....#.#....", ".....#.....",
               "....#.#....", "...#...#...", ".##.....##.", "...........",
           };
}

} // namespace

void LegendMarkers::drawsItsShapeInBlackOnGrey_data() {
    addMarkerRows();
}

void LegendMarkers::drawsItsShapeInBlackOnGrey() {
    QFETCH(art::Picture, picture);
    QFETCH(QStringList, expected);

    const QImage image = art::render(picture);
    // Checked separately because pixel() converts from any format, so the text comparison would
    // not notice a change.
    QCOMPARE(image.format(), QImage::Format_RGB888);
    QCOMPARE(image.size(), QSize(11, 9));
    QCOMPARE(asRows(image), expected);
}

QTEST_GUILESS_MAIN(LegendMarkers)
#include "tst_legend_markers.moc"
