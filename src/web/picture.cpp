#include "picture.h"

#include "art/splash_pixels.h"

#include <emscripten/val.h>

#include <vector>

namespace web {

val pictureCanvas(const art::detail::EmbeddedPicture &picture, std::string_view cls) {
    val canvas = element("canvas", cls);
    canvas.set("width", picture.width);
    canvas.set("height", picture.height);
    setStyle(canvas, "width", std::to_string(picture.width) + "px");
    setStyle(canvas, "height", std::to_string(picture.height) + "px");

    // The carried rows are RGB with each row filled out to 4 bytes; the
    // canvas takes RGBA rows with no filling.
    std::vector<unsigned char> rgba(static_cast<std::size_t>(picture.width) *
                                    static_cast<std::size_t>(picture.height) * 4);
    std::size_t out = 0;
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char *row =
            picture.bits + static_cast<std::ptrdiff_t>(y) * picture.bytesPerLine;
        for (int x = 0; x < picture.width; ++x) {
            rgba[out++] = row[3 * x];
            rgba[out++] = row[3 * x + 1];
            rgba[out++] = row[3 * x + 2];
            rgba[out++] = 255;
        }
    }
    // A copy in the page's own memory: the view into the module's memory
    // lasts only until the module next allocates.
    val pixels = val::global("Uint8ClampedArray")
                     .new_(val(emscripten::typed_memory_view(rgba.size(), rgba.data())));
    val image = val::global("ImageData").new_(pixels, picture.width, picture.height);
    canvas.call<val>("getContext", std::string("2d")).call<void>("putImageData", image, 0, 0);
    return canvas;
}

} // namespace web
