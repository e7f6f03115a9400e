// The reference for the start-up and memory benchmarks: a bare Qt program of
// the guide's shape with none of its content. A frameless 188 x 237 picture
// window for two seconds (precise timer), then a 402 x 285 main window with a
// menu bar, a Goto submenu that is also the context menu, three group boxes
// and a word-wrapped label (bare_window.h). Default style and font.
//
// Built a second time with BARE_WITH_MENDS as bench_bare_shape_mended: the
// same program with the guide's mends for the toolkit's menu faults.
#include "bare_window.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#ifdef BARE_WITH_MENDS
#include "ui/qt_workarounds.h"

#include <QStyle>
#include <QStyleFactory>
#endif

int main(int argc, char **argv) {
    QApplication app(argc, argv);
#ifdef BARE_WITH_MENDS
    QApplication::setStyle(
        ui::withMenuArrowMend(QStyleFactory::create(QApplication::style()->name())));
    ui::mendFocusWindowConnections();
#endif

    auto *splash = new QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint);
    splash->setFixedSize(188, 237);
    auto *picture = new QLabel(splash);
    QImage image(188, 239, QImage::Format_RGB888);
    image.fill(qRgb(64, 64, 64));
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setGeometry(0, 0, 188, 239);
    splash->move(418, 265);
    splash->show();

    QMainWindow *main = nullptr;
    QTimer::singleShot(2000, Qt::PreciseTimer, splash, [&main, splash] {
        splash->close();
        splash->deleteLater();
        main = bare::mainWindow();
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->move(311, 230);
        main->show();
    });
    return QApplication::exec();
}
