#include "main_window.h"

#include "ui/frm_main.h"
#include "ui/look.h"

namespace app {

FrmMain *buildMainWindow() {
    ui::applyLook();
    auto *main = new FrmMain;
    main->setAttribute(Qt::WA_DeleteOnClose);
    // Not drawn ahead into a picture nobody sees: that brings the first paint
    // about 0.5 ms nearer but costs about 0.3 MB at the peak of the resident set.
    return main;
}

void showMainWindow(FrmMain *main) {
    main->show();
}

} // namespace app
