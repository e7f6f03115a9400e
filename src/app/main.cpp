#include "frm_intro.h"

#include "ui/look.h"

#include <QApplication>

int main(int, char **argv) {
    // The toolkit gets only the program's name: no argument changes what it does.
    int argc = 1;
    char *args[] = {argv[0], nullptr};
    QApplication app(argc, args);
    QApplication::setQuitOnLastWindowClosed(false); // the main window ends the program
    ui::applyLook();

    auto *intro = new FrmIntro;
    intro->show();
    const int status = QApplication::exec();
    qDeleteAll(QApplication::topLevelWidgets());
    return status;
}
