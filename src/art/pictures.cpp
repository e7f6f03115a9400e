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
    const auto index = static_cast<size_t>(picture);
    return index < std::size(detail::kEmbeddedPictures) ? detail::kEmbeddedPictures[index].name
                                                        : "";
}

QImage icon() {
    const detail::EmbeddedIcon &embedded = detail::kEmbeddedIcon;
    QImage image(embedded.indices, embedded.width, embedded.height, embedded.width,
                 QImage::Format_Indexed8);
    image.setColorTable(QList<QRgb>(embedded.palette, embedded.palette + embedded.paletteSize));
    return image;
}

} // namespace art
