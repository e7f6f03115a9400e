// Writes the program icon, art::icon(), to the PNG file named on the command
// line, for the installed desktop entry.
#include "art/pictures.h"

#include <cstdio>

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon-png OUTPUT.png\n");
        return 2;
    }
    if (!art::icon().save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "icon-png: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
