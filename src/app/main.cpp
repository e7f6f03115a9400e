#include "frm_intro.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

int main(int, char **argv) {
    // The toolkit gets only the program's name: no argument changes what it does.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    QApplication::setQuitOnLastWindowClosed(false); // the main window ends the program
    QApplication::setStyle(QStyleFactory::create("Windows"));
    QApplication::setFont(QFont("DejaVu Sans", 8));

    auto *intro = new FrmIntro;
    intro->show();
    const int status = QApplication::exec();
    qDeleteAll(QApplication::topLevelWidgets());
    return status;
}
