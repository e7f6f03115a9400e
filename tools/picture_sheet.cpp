// Writes the guide's pictures and its icon to PNG files in a folder, with a
// contact sheet that shows them all enlarged four times, for looking at the
// artwork outside the program. Also prints how long each one takes to get:
// the first art::render in the process, the mean of many, and the mean time
// its drawing routine takes (which runs at build time, not in the program).
//
//     picture-sheet OUTPUT_DIR

#include "art/drawings.h"
#include "art/pictures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kScale = 4;
constexpr int kGap = 8;
constexpr int kPerRow = 6;

struct Named {
    QString name;
    QImage image;
};

QList<Named> allPictures() {
    QList<Named> pictures;
    for (art::Picture picture : art::kAllPictures)
        pictures.append({QString::fromLatin1(art::pictureName(picture)), art::render(picture)});
    pictures.append({QStringLiteral("icon"), art::icon()});
    return pictures;
}

// All pictures enlarged by whole pixels, in rows of kPerRow on a mid-grey
// ground so that white and light grey edges stay visible.
QImage contactSheet(const QList<Named> &pictures) {
    QList<int> rowHeights;
    int width = 0;
    for (qsizetype first = 0; first < pictures.size(); first += kPerRow) {
        int rowWidth = kGap, rowHeight = 0;
        for (qsizetype n = first; n < std::min(first + kPerRow, pictures.size()); ++n) {
            rowWidth += pictures[n].image.width() * kScale + kGap;
            rowHeight = std::max(rowHeight, pictures[n].image.height() * kScale);
        }
        width = std::max(width, rowWidth);
        rowHeights.append(rowHeight);
    }
    int height = kGap;
    for (int rowHeight : rowHeights)
        height += rowHeight + kGap;

    QImage sheet(width, height, QImage::Format_RGB888);
    sheet.fill(QColor(96, 96, 96));
    QPainter painter(&sheet);
    int y = kGap;
    for (qsizetype row = 0; row < rowHeights.size(); ++row) {
        int x = kGap;
        for (qsizetype n = row * kPerRow; n < std::min((row + 1) * kPerRow, pictures.size()); ++n) {
            const QImage &image = pictures[n].image;
            const QImage big = image.convertToFormat(QImage::Format_RGB888)
                                   .scaled(image.width() * kScale, image.height() * kScale,
                                           Qt::IgnoreAspectRatio, Qt::FastTransformation);
            painter.drawImage(x, y, big);
            x += big.width() + kGap;
        }
        y += rowHeights[row] + kGap;
    }
    painter.end();
    return sheet;
}

// Mean time to build one picture, in microseconds.
template <typename Build> double microsPerBuild(Build build, int rounds) {
    QElapsedTimer timer;
    timer.start();
    qint64 sink = 0;
    for (int round = 0; round < rounds; ++round)
        sink += build().width();
    const double micros = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / rounds;
    return sink > 0 ? micros : 0.0;
}

// Called before any other picture is made, so that the first figures are
// those of a program that has just started.
void printBuildTimes() {
    constexpr int kRounds = 200;
    std::printf("%-10s %10s %10s %10s\n", "", "first", "render", "drawing");
    double first = 0, total = 0, drawing = 0;
    auto row = [&](const char *name, auto render, auto draw) {
        const double once = microsPerBuild(render, 1);
        const double mean = microsPerBuild(render, kRounds);
        const double drawn = microsPerBuild(draw, 20);
        std::printf("%-10s %7.1f us %7.1f us %7.1f us\n", name, once, mean, drawn);
        first += once, total += mean, drawing += drawn;
    };
    for (art::Picture picture : art::kAllPictures)
        row(
            art::pictureName(picture), [picture] { return art::render(picture); },
            [picture] { return art::detail::drawn(picture); });
    row(
        "icon", [] { return art::icon(); }, [] { return art::detail::iconImage(); });
    std::printf("%-10s %7.1f us %7.1f us %7.1f us\n", "all", first, total, drawing);
    std::printf("(first: one call; render: mean of %d calls; drawing: mean of 20 runs of the "
                "drawing routine, done at build time)\n",
                kRounds);
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: picture-sheet OUTPUT_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!dir.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "picture-sheet: cannot create %s\n", argv[1]);
        return 1;
    }
    printBuildTimes();
    const QList<Named> pictures = allPictures();
    for (const Named &picture : pictures) {
        const QString path = dir.filePath(picture.name + QStringLiteral(".png"));
        if (!picture.image.save(path, "PNG")) {
            std::fprintf(stderr, "picture-sheet: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    const QString sheetPath = dir.filePath(QStringLiteral("contact-sheet.png"));
    if (!contactSheet(pictures).save(sheetPath, "PNG")) {
        std::fprintf(stderr, "picture-sheet: cannot write %s\n", qPrintable(sheetPath));
        return 1;
    }
    std::printf("wrote %d pictures and %s\n", static_cast<int>(pictures.size()),
                qPrintable(sheetPath));
    return 0;
}
