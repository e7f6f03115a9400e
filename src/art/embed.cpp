// art-embed PICTURES.cpp SPLASH.cpp: draws every picture and the icon with the
// routines of this folder and writes their pixels as constant arrays, so that
// the program carries the finished pictures and draws nothing when it starts.
// The splash picture's pixels go to a file of their own, with no toolkit type
// in it: the launcher shows them before the toolkit is loaded.

#include "drawings.h"
#include "pictures.h"

#include <cstdio>
#include <string>

namespace {

// Writes `count` bytes as a C++ array initialiser, 24 to a line.
void writeBytes(std::FILE *out, const unsigned char *bytes, size_t count) {
    for (size_t n = 0; n < count; ++n) {
        std::fprintf(out, "%s%u,", n % 24 == 0 ? "\n    " : "", static_cast<unsigned>(bytes[n]));
    }
    std::fprintf(out, "\n");
}

// The picture's rows top-down, each filled out with zero bytes to a multiple
// of 4 (the image's own padding bytes are not guaranteed to be zero).
std::string paddedRows(const QImage &image, int bytesPerLine) {
    std::string rows(static_cast<size_t>(bytesPerLine) * static_cast<size_t>(image.height()), '\0');
    const size_t used = static_cast<size_t>(image.width()) * 3;
    for (int y = 0; y < image.height(); ++y)
        rows.replace(static_cast<size_t>(y) * static_cast<size_t>(bytesPerLine), used,
                     reinterpret_cast<const char *>(image.constScanLine(y)), used);
    return rows;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: art-embed PICTURES.cpp SPLASH.cpp\n");
        return 2;
    }
    std::FILE *out = std::fopen(argv[1], "w");
    std::FILE *splash = std::fopen(argv[2], "w");
    if (!out || !splash) {
        std::fprintf(stderr, "art-embed: cannot write %s\n", argv[out ? 2 : 1]);
        return 1;
    }
    std::fprintf(splash,
                 "// Written by art-embed from the drawing routines in src/art. Do not edit.\n"
                 "#include \"art/splash_pixels.h\"\n\n"
                 "namespace art::detail {\n");
    std::fprintf(out, "// Written by art-embed from the drawing routines in src/art. Do not edit.\n"
                      "#include \"art/embedded.h\"\n\n"
                      "namespace art::detail {\n\nnamespace {\n");

    // Each picture's entry in kEmbeddedPictures, written once all the arrays are.
    std::string entries;
    int index = 0;
    for (const art::detail::PictureRoutine &routine : art::detail::kPictureRoutines) {
        const QImage image = routine.draw();
        if (image.format() != QImage::Format_RGB888 || image.isNull()) {
            std::fprintf(stderr, "art-embed: picture %d is not a 24-bit image\n", index);
            std::fclose(splash);
            std::fclose(out);
            return 1;
        }
        const int bytesPerLine = (image.width() * 3 + 3) / 4 * 4;
        const std::string rows = paddedRows(image, bytesPerLine);
        if (routine.picture == art::Picture::Splash) {
            std::fprintf(splash, "\n// %d x %d\nalignas(4) const unsigned char kSplashBits[] = {",
                         image.width(), image.height());
            writeBytes(splash, reinterpret_cast<const unsigned char *>(rows.data()), rows.size());
            std::fprintf(splash,
                         "};\n\nconst EmbeddedPicture kEmbeddedSplash = {%d, %d, %d, "
                         "kSplashBits, \"%s\"};\n\n} // namespace art::detail\n",
                         image.width(), image.height(), bytesPerLine, routine.name);
        } else {
            std::fprintf(
                out,
                "\n// picture %d, %d x %d\nalignas(4) constexpr unsigned char kPicture%d[] = {",
                index, image.width(), image.height(), index);
            writeBytes(out, reinterpret_cast<const unsigned char *>(rows.data()), rows.size());
            std::fprintf(out, "};\n");
        }
        const std::string bits = routine.picture == art::Picture::Splash
                                     ? std::string("kSplashBits")
                                     : "kPicture" + std::to_string(index);
        entries += "    {" + std::to_string(image.width()) + ", " + std::to_string(image.height()) +
                   ", " + std::to_string(bytesPerLine) + ", " + bits + ", \"" + routine.name +
                   "\"},\n";
        ++index;
    }

    const QImage icon = art::detail::iconImage();
    if (icon.format() != QImage::Format_Indexed8 || icon.width() % 4 != 0) {
        std::fprintf(stderr, "art-embed: the icon is not an 8-bit indexed image\n");
        std::fclose(splash);
        std::fclose(out);
        return 1;
    }
    std::string indices;
    for (int y = 0; y < icon.height(); ++y)
        indices.append(reinterpret_cast<const char *>(icon.constScanLine(y)),
                       static_cast<size_t>(icon.width()));
    std::fprintf(out,
                 "\n// the icon, %d x %d, palette indices\nalignas(4) constexpr unsigned char "
                 "kIconIndices[] = {",
                 icon.width(), icon.height());
    writeBytes(out, reinterpret_cast<const unsigned char *>(indices.data()), indices.size());
    std::fprintf(out, "};\n\nconstexpr std::uint32_t kIconPalette[] = {");
    const QList<QRgb> palette = icon.colorTable();
    for (qsizetype n = 0; n < palette.size(); ++n)
        std::fprintf(out, "%s0x%08xu,", n % 8 == 0 ? "\n    " : "",
                     static_cast<unsigned>(palette[n]));
    std::fprintf(out, "\n};\n\n} // namespace\n\nconst EmbeddedPicture "
                      "kEmbeddedPictures[std::size(kAllPictures)] = {\n");

    std::fputs(entries.c_str(), out);
    std::fprintf(out,
                 "};\n\nconst EmbeddedIcon kEmbeddedIcon = {%d, %d, kIconIndices, "
                 "kIconPalette, %d};\n\n} // namespace art::detail\n",
                 icon.width(), icon.height(), static_cast<int>(palette.size()));
    const bool ok = std::ferror(out) == 0 && std::ferror(splash) == 0;
    const bool closed = std::fclose(splash) == 0;
    return std::fclose(out) == 0 && closed && ok ? 0 : 1;
}
