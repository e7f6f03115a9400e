#pragma once

#include <QImage>

namespace art::detail {

// A plain image of the right size, standing in for a picture not drawn yet.
inline QImage placeholder(int width, int height, QRgb colour) {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(colour);
    return image;
}

} // namespace art::detail
