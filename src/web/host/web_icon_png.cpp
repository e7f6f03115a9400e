// Writes the web app's icons, the program icon at 192 and 512 pixels
// (art::iconAt), as DIR/icon-192.png and DIR/icon-512.png.
//
//     web-icon-png DIR
#include "art/icon_sizes.h"

#include <QString>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web-icon-png DIR\n");
        return 2;
    }
    for (const int size : {192, 512}) {
        const QString path =
            QStringLiteral("%1/icon-%2.png").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!art::iconAt(size).save(path, "PNG")) {
            std::fprintf(stderr, "web-icon-png: cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
