#include "look.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

namespace ui {

void applyLook() {
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QApplication::setFont(QFont("DejaVu Sans", 8));
}

} // namespace ui
