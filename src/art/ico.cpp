// art-ico FILE.ico: the program icon as a Windows icon file, for the Windows
// edition's icon resource. The 32 x 32 image is the icon itself, 8 bits per
// pixel with its 256-entry palette, the one a window shows; beside it the
// other sizes of art::iconAt() in 32 bits with alpha, the largest two as PNG,
// as Explorer reads them.

#include "icon_sizes.h"
#include "pictures.h"

#include <QBuffer>
#include <QByteArray>

#include <cstdio>
#include <vector>

namespace {

// Writes the low byte first whatever the host's byte order, as icon files require: 0x1234 becomes
// 34 12. Bits above the lowest 16 are dropped.
void put16(QByteArray &out, int value) {
    out.append(static_cast<char>(value & 0xff));
    out.append(static_cast<char>((value >> 8) & 0xff));
}

void put32(QByteArray &out, quint32 value) {
    put16(out, static_cast<int>(value & 0xffff));
    put16(out, static_cast<int>(value >> 16));
}

// A DIB as an icon file holds it: the header counts the XOR and AND images'
// rows together, rows bottom-up, then the AND mask (1 = transparent).
QByteArray dibHeader(int size, int bitsPerPixel, int colours, quint32 imageBytes) {
    QByteArray out;
    // The header gives its own length first, 40 bytes, which is what the fields written here add
    // up to.
    put32(out, 40);
    put32(out, static_cast<quint32>(size));
    put32(out, static_cast<quint32>(size * 2));
    put16(out, 1);
    put16(out, bitsPerPixel);
    put32(out, 0);
    put32(out, imageBytes);
    put32(out, 0);
    put32(out, 0);
    put32(out, static_cast<quint32>(colours));
    put32(out, 0);
    return out;
}

// Mask rows are padded to whole 32-bit words, so 24 pixels take 4 bytes and 48 take 8. The
// leftmost pixel is the highest bit of its byte. Only an alpha of exactly 0 sets a bit.
QByteArray andMask(const QImage &argb) {
    const int stride = (argb.width() + 31) / 32 * 4;
    QByteArray mask(stride * argb.height(), '\0');
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, argb.height() - 1 - y)) == 0)
                mask[y * stride + x / 8] =
                    static_cast<char>(mask[y * stride + x / 8] | (0x80 >> (x % 8)));
    return mask;
}

// Rows are copied without padding, so the icon's width must be a multiple of 4 to meet the DIB row
// alignment; 32 is.
QByteArray paletted(const QImage &icon) {
    QByteArray pixels;
    for (int y = icon.height() - 1; y >= 0; --y)
        pixels.append(reinterpret_cast<const char *>(icon.constScanLine(y)), icon.width());
    const QByteArray mask = andMask(icon.convertToFormat(QImage::Format_ARGB32));
    QByteArray out =
        dibHeader(icon.width(), 8, 256, static_cast<quint32>(pixels.size() + mask.size()));
    const QList<QRgb> palette = icon.colorTable();
    // The header announces 256 colours, so exactly that many are written, with black for missing
    // ones. A shorter table would make readers take pixels for colours.
    for (int n = 0; n < 256; ++n) {
        const QRgb colour = n < palette.size() ? palette[n] : 0;
        out.append(static_cast<char>(qBlue(colour)));
        out.append(static_cast<char>(qGreen(colour)));
        out.append(static_cast<char>(qRed(colour)));
        out.append('\0');
    }
    return out + pixels + mask;
}

// Four bytes per pixel keep rows aligned at any width. At size 16 the result is 40 header bytes,
// 1024 of pixels and 64 of mask, 1128 in all.
QByteArray trueColour(const QImage &argb) {
    QByteArray pixels;
    for (int y = argb.height() - 1; y >= 0; --y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb colour = argb.pixel(x, y);
            pixels.append(static_cast<char>(qBlue(colour)));
            pixels.append(static_cast<char>(qGreen(colour)));
            pixels.append(static_cast<char>(qRed(colour)));
            pixels.append(static_cast<char>(qAlpha(colour)));
        }
    const QByteArray mask = andMask(argb);
    return dibHeader(argb.width(), 32, 0, static_cast<quint32>(pixels.size() + mask.size())) +
           pixels + mask;
}

// A PNG entry goes into the icon file whole, with no DIB header or AND mask, since it carries its
// own size and alpha.
QByteArray png(const QImage &argb) {
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    argb.save(&buffer, "PNG");
    return out;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: art-ico FILE.ico\n");
        return 2;
    }
    struct Entry {
        int size;
        int bitsPerPixel;
        // The directory has one byte for this count, and 0 there stands for 256 or more colours.
        int colours;
        QByteArray data;
    };
    // All images are built before anything is written, because the directory comes first and needs
    // their lengths.
    std::vector<Entry> entries;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        if (size == 32)
            entries.push_back({size, 8, 0, paletted(art::icon())});
        else if (size >= 128)
            entries.push_back({size, 32, 0, png(art::iconAt(size))});
        else
            entries.push_back({size, 32, 0, trueColour(art::iconAt(size))});
    }
    QByteArray file;
    put16(file, 0);
    put16(file, 1); // an icon
    put16(file, static_cast<int>(entries.size()));
    // The first image follows the 6-byte header and one 16-byte entry per image: 6 + 16 * 7 = 118.
    quint32 offset = 6 + 16 * static_cast<quint32>(entries.size());
    for (const Entry &entry : entries) {
        file.append(static_cast<char>(entry.size & 0xff)); // 256 is written 0
        file.append(static_cast<char>(entry.size & 0xff));
        file.append(static_cast<char>(entry.colours));
        file.append('\0');
        put16(file, 1);
        put16(file, entry.bitsPerPixel);
        put32(file, static_cast<quint32>(entry.data.size()));
        put32(file, offset);
        offset += static_cast<quint32>(entry.data.size());
    }
    // Must run in the directory's order, since each offset is the sum of the lengths before it.
    for (const Entry &entry : entries)
        file += entry.data;
    // Binary mode matters on Windows, where text mode would turn each 0x0a byte into two.
    std::FILE *out = std::fopen(argv[1], "wb");
    if (!out) {
        std::fprintf(stderr, "art-ico: cannot write %s\n", argv[1]);
        return 1;
    }
    const bool written = std::fwrite(file.constData(), 1, static_cast<size_t>(file.size()), out) ==
                         static_cast<size_t>(file.size());
    // The close comes first in the test so that it happens even after a short write; buffered data
    // may also fail only here.
    return std::fclose(out) == 0 && written ? 0 : 1;
}
