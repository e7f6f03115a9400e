#pragma once

#include "dom.h"

namespace art::detail {
struct EmbeddedPicture;
}

namespace web {

// A canvas of the picture's own size holding its pixels, one picture pixel to
// one CSS pixel; the stylesheet scales it by whole numbers, crisply, where a
// CSS pixel is several device pixels.
val pictureCanvas(const art::detail::EmbeddedPicture &picture, std::string_view cls = "picture");

} // namespace web
