// The reference for the start-up benchmark: a bare Qt program of the guide's
// shape with none of its content. A frameless 188 x 237 picture window for two
// seconds (precise timer), then a 402 x 285 main window with a menu bar, three
// group boxes and a word-wrapped label. Default style and font.
#include <QApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QTimer>

int main(int argc, char **argv) {
    QApplication app(argc, argv);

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
        main = new QMainWindow;
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->menuBar()->addMenu("&File")->addAction("E&xit", qApp, &QApplication::quit);
        main->menuBar()->addMenu("&Edit")->addAction("&Item");
        main->menuBar()->addMenu("&Cheats")->addAction("&Item");
        auto *client = new QWidget;
        main->setCentralWidget(client);
        const QRect frames[] = {{8, 8, 130, 145}, {145, 8, 250, 80}, {8, 160, 130, 120}};
        for (const QRect &r : frames)
            (new QGroupBox("Frame", client))->setGeometry(r);
        auto *text = new QLabel(QString("A page of advice. ").repeated(30), client);
        text->setWordWrap(true);
        text->setGeometry(150, 95, 240, 185);
        main->setFixedSize(402, 285 + main->menuBar()->sizeHint().height());
        main->move(311, 230);
        main->show();
    });
    return QApplication::exec();
}
