#include "drawings.h"

namespace art::detail {

QImage iconImage() {
    QImage image(32, 32, QImage::Format_Indexed8);
    QList<QRgb> palette(256, qRgb(255, 255, 255));
    palette[0] = qRgb(0, 0, 0);
    image.setColorTable(palette);
    image.fill(0);
    return image;
}

} // namespace art::detail
