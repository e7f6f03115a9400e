// Writes the committed digests of the pictures' pixels, the reference that the
// art_drawings_digests test holds the built pictures to. Run it only when a
// picture is meant to change, through its target:
//
//     cmake --build BUILD --target update-picture-digests
//
// or by hand: picture-digests FILE (with no FILE it prints them). It names
// every picture whose digest it changes.

#include "picture_digests.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc > 2) {
        std::fprintf(stderr, "usage: picture-digests [FILE]\n");
        return 2;
    }
    const QList<digests::PictureDigest> pictures = digests::current();
    const QByteArray text = digests::format(pictures).toUtf8();
    if (argc == 1) {
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stdout);
        return 0;
    }

    QFile file(QString::fromLocal8Bit(argv[1]));
    QMap<QString, digests::PictureDigest> before;
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QString error;
        before = digests::parse(QString::fromUtf8(file.readAll()), &error);
        file.close();
    }
    int changed = 0;
    for (const digests::PictureDigest &picture : pictures) {
        const auto held = before.constFind(picture.name);
        if (held == before.constEnd() || held->sha256 != picture.sha256 ||
            held->size != picture.size) {
            std::printf("%s: %s\n", qPrintable(picture.name),
                        held == before.constEnd() ? "new" : "changed");
            ++changed;
        }
        before.remove(picture.name);
    }
    for (const QString &name : before.keys()) {
        std::printf("%s: dropped\n", qPrintable(name));
        ++changed;
    }
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate) ||
        file.write(text) != text.size() || !file.flush()) {
        std::fprintf(stderr, "picture-digests: cannot write %s: %s\n", argv[1],
                     qPrintable(file.errorString()));
        return 1;
    }
    std::printf("%s: %d of %lld pictures changed\n", argv[1], changed,
                static_cast<long long>(pictures.size()));
    return 0;
}
