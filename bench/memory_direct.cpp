// Memory over page switches triggered directly, without the menus: each Goto
// item's action triggered in turn, the window repainted on the X server. The
// figure to hold the switches made through the menus against.
//
// Usage: bench_memory_direct guide|bare [SWITCHES]   (10,000 by default)
// Run on the xcb platform under an X server (bench/menu_memory.py does).
#include "bare_window.h"
#include "centre/x11.h"
#include "ui/frm_main.h"
#include "ui/look.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

constexpr int kWarmUp = 200;

long rssKib() {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Waits until the X server has handled every request sent so far.
void syncWithServer() {
    if (xcb_connection_t *c = centre::xcbConnection())
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 2 || (std::strcmp(argv[1], "guide") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: %s guide|bare [SWITCHES]\n", argv[0]);
        return 2;
    }
    const bool guide = std::strcmp(argv[1], "guide") == 0;
    const int switches = argc > 2 ? std::atoi(argv[2]) : 10000;
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    std::unique_ptr<QMainWindow> window;
    if (guide) {
        ui::applyLook();
        window = std::make_unique<FrmMain>();
    } else {
        window.reset(bare::mainWindow());
    }
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return 1;
    const QList<QAction *> items = window->findChild<QMenu *>("mnuGoto")->actions();
    long next = 0;
    auto run = [&](int count) {
        for (int i = 0; i < count; ++i) {
            items[next++ % items.size()]->trigger();
            QCoreApplication::processEvents();
            syncWithServer();
        }
    };
    run(kWarmUp);
    const long before = rssKib();
    run(switches);
    const long after = rssKib();
    std::printf("RESULT %s, direct trigger: VmRSS %ld -> %ld KiB over %d switches: %.0f KiB per "
                "10,000 switches\n",
                argv[1], before, after, switches,
                static_cast<double>(after - before) * 10000.0 / switches);
    return 0;
}
