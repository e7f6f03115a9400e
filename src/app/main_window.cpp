#include "main_window.h"

#include "ui/frm_main.h"
#include "ui/look.h"

#include <QApplication>
#include <QWindow>

namespace app {

FrmMain *buildMainWindow() {
    ui::applyLook();
    auto *main = new FrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    // Not drawn ahead into a picture nobody sees: that brings the first paint
    // about 0.5 ms nearer but costs about 0.3 MB at the peak of the resident set.

    // The first window shown with a pointer cursor makes the platform load the
    // cursor theme (libXcursor on X11), about 1 ms, two thirds of the main
    // window's show. Giving its native window the cursor now, while the splash
    // shows, leaves the show at the hand-over a cached cursor.
    main->winId();
    if (QWindow *window = main->windowHandle())
        window->setCursor(main->cursor());
    return main;
}

void setQuitSetting() {
    QApplication::setQuitOnLastWindowClosed(false);
}

} // namespace app
