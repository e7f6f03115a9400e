/*
 * Collects the drawn icon images of all listed sizes into one QIcon.
 */
#include "program_icon.h"

#include "art/icon_sizes.h"

#include <QPixmap>

namespace ui {

QIcon programIcon() {
    QIcon icon;
    for (const int size : art::kIconSizes)
        icon.addPixmap(QPixmap::fromImage(art::iconAt(size)));
    return icon;
}

} // namespace ui
