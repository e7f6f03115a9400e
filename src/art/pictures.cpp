#include "pictures.h"

#include "embedded.h"

#include <QList>

namespace art {

// The pixels were drawn at build time; here they are only wrapped, without a
// copy: a QImage over constant data copies it only if someone writes to it.
QImage render(Picture picture) {
    const auto index = static_cast<size_t>(picture);
    if (index >= std::size(detail::kEmbeddedPictures))
        return {};
    const detail::EmbeddedPicture &embedded = detail::kEmbeddedPictures[index];
    return QImage(embedded.bits, embedded.width, embedded.height, embedded.bytesPerLine,
                  QImage::Format_RGB888);
}

const char *pictureName(Picture picture) {
    switch (picture) {
    case Picture::Splash:
        return "splash";
    case Picture::Shop:
        return "shop";
    case Picture::Treasure:
        return "treasure";
    case Picture::Entrance:
        return "entrance";
    case Picture::Exit:
        return "exit";
    case Picture::Blank:
        return "blank";
    case Picture::Chap1:
        return "chap1";
    case Picture::Chap2:
        return "chap2";
    case Picture::Chap3:
        return "chap3";
    case Picture::Chap4:
        return "chap4";
    case Picture::Chap5:
        return "chap5";
    case Picture::Boss:
        return "boss";
    }
    return "";
}

QImage icon() {
    const detail::EmbeddedIcon &embedded = detail::kEmbeddedIcon;
    QImage image(embedded.indices, embedded.width, embedded.height, embedded.width,
                 QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(embedded.palette, embedded.palette + embedded.paletteSize));
    return image;
}

} // namespace art
