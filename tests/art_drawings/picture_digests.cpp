/*
 * Turns each picture and icon size into a name, a size and a SHA-256 of its pixels, and carries
 * such records to and from a line-based text. The test compares what current() computes with what
 * parse() reads back. format() and parse() must agree on the line layout, so a change to one needs
 * the same change in the other.
 */
#include "picture_digests.h"

#include "art/icon_sizes.h"
#include "art/pictures.h"

#include <QCryptographicHash>
#include <QImage>
#include <QRegularExpression>
#include <QStringList>

namespace digests {

namespace {

// The image's pixels as bytes, `channels` a pixel (3: red, green, blue; 4:
// with alpha after them), rows top-down, nothing between rows.
QString sha256Of(const QImage &image, int channels) {
    // Converting first fixes the byte order, so the digest doesn't depend on the format the image
    // came in.
    const QImage bytes =
        image.convertToFormat(channels == 3 ? QImage::Format_RGB888 : QImage::Format_RGBA8888);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // QImage pads scan lines to four bytes; hashing only the pixel bytes keeps the padding out. An
    // RGB row 113 pixels wide gives 339 bytes of the 340 stored.
    const qsizetype row = static_cast<qsizetype>(bytes.width()) * channels;
    for (int y = 0; y < bytes.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char *>(bytes.constScanLine(y)), row));
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

QList<PictureDigest> current() {
    QList<PictureDigest> pictures;
    for (art::Picture picture : art::kAllPictures) {
        const QImage image = art::render(picture);
        pictures.append(
            {QString::fromLatin1(art::pictureName(picture)), image.size(), sha256Of(image, 3)});
    }
    for (int size : art::kIconSizes) {
        const QImage image = art::iconAt(size);
        pictures.append({QString("icon-%1").arg(size), image.size(), sha256Of(image, 4)});
    }
    return pictures;
}

QString format(const QList<PictureDigest> &pictures) {
    QString text = "# SHA-256 of the pixels of every picture the guide carries (RGB bytes, rows\n"
                   "# top-down, no padding) and of its icon at each size (RGBA bytes).\n"
                   "# Written by `cmake --build BUILD --target update-picture-digests` from\n"
                   "# the built pictures; checked by the art_drawings_digests test.\n";
    for (const PictureDigest &picture : pictures)
        text += QString("%1 %2x%3 %4\n")
                    .arg(picture.name)
                    .arg(picture.size.width())
                    .arg(picture.size.height())
                    .arg(picture.sha256);
    return text;
}

// `error` must be non-null and empty beforehand, since it is written only on failure.
QMap<QString, PictureDigest> parse(const QString &text, QString *error) {
    static const QRegularExpression line(R"(^(\S+) (\d+)x(\d+) ([0-9a-f]{64})$)");
    QMap<QString, PictureDigest> pictures;
    const QStringList lines = text.split('\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        // The newline that ends the last record leaves an empty final element after the split,
        // which is skipped here.
        if (lines[n].isEmpty() || lines[n].startsWith('#'))
            continue;
        const QRegularExpressionMatch match = line.match(lines[n]);
        const QString name = match.captured(1);
        // A repeated name is refused, as insert() would silently replace the earlier digest.
        if (!match.hasMatch() || pictures.contains(name)) {
            *error = QString("line %1 is not \"NAME WIDTHxHEIGHT SHA256\" of a new name: %2")
                         .arg(n + 1)
                         .arg(lines[n]);
            return {};
        }
        pictures.insert(name, {name, QSize(match.captured(2).toInt(), match.captured(3).toInt()),
                               match.captured(4)});
    }
    return pictures;
}

} // namespace digests
