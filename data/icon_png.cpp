// Writes the program icon at every installed size, art::iconAt(), as
// DIR/NxN/apps/NAME.png: the layout of an icon theme, for the desktop entry.
//
//     icon-png DIR NAME
#include "art/icon_sizes.h"

#include <QDir>
#include <QString>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: icon-png DIR NAME\n");
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (const int size : art::kIconSizes) {
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(root).arg(size);
        const QString path = QStringLiteral("%1/%2.png").arg(folder, name);
        if (!QDir().mkpath(folder) || !art::iconAt(size).save(path, "PNG")) {
            std::fprintf(stderr, "icon-png: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
