/*
 * Sets the application-wide style and font, and enlarges pictures for dense screens by repeating
 * their pixels.
 */
#include "look.h"

#include "qt_workarounds.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QStyleFactory>

namespace ui {

void applyLook() {
    QApplication::setStyle(withMenuArrowMend(QStyleFactory::create("Windows")));
    mendFocusWindowConnections();
    QApplication::setFont(QFont("DejaVu Sans", 8));
}

QPixmap crispPixmap(const QImage &picture, double ratio) {
    if (ratio <= 1.0)
        return QPixmap::fromImage(picture);
    QPixmap pixmap = QPixmap::fromImage(picture.scaled(
        (QSizeF(picture.size()) * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::FastTransformation));
    // A 10 by 10 picture at ratio 2 is now 20 by 20; the ratio keeps its layout size at 10 by 10.
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace ui
