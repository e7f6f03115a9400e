#include "main_window.h"

#include "ui/frm_main.h"
#include "ui/look.h"

namespace app {

FrmMain *buildMainWindow() {
    ui::applyLook();
    auto *main = new FrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    // Drawn once into a picture nobody sees: the style, the font's glyphs and
    // the pictures are ready before the window is mapped.
    main->grab();
    return main;
}

void showMainWindow(FrmMain *main) {
    main->show();
}

} // namespace app
