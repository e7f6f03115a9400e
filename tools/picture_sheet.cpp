// Writes the guide's pictures and its icon to PNG files in a folder, with a
// contact sheet that shows them all enlarged four times, for looking at the
// artwork outside the program. Also prints how long each one takes to build.
//
//     picture-sheet OUTPUT_DIR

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
template <typename Build> double microsPerBuild(Build build) {
    constexpr int kRounds = 200;
    QElapsedTimer timer;
    timer.start();
    qint64 sink = 0;
    for (int round = 0; round < kRounds; ++round)
        sink += build().width();
    const double micros = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / kRounds;
    return sink > 0 ? micros : 0.0;
}

void printBuildTimes() {
    double total = 0;
    for (art::Picture picture : art::kAllPictures) {
        const double micros = microsPerBuild([picture] { return art::render(picture); });
        std::printf("%-10s %8.1f us\n", art::pictureName(picture), micros);
        total += micros;
    }
    const double iconMicros = microsPerBuild([] { return art::icon(); });
    std::printf("%-10s %8.1f us\n", "icon", iconMicros);
    std::printf("%-10s %8.1f us (mean of 200 builds each)\n", "all", total + iconMicros);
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
    printBuildTimes();
    return 0;
}
