#include "handover.h"

#include "centre/place.h"
#include "ui/frm_main.h"

#include <QTimer>

#include <algorithm>

namespace app {
namespace {

// How long the main window's first show waits at most for the toolkit to take
// in a change to the monitors that the X server has announced.
constexpr auto kScreensSettleBound = std::chrono::milliseconds(500);

// Shows the window once the toolkit's screens agree with the X server's
// monitors, or at the bound: placed by a screen that is no longer where it
// was, the window would map elsewhere than on the primary monitor.
void showOnceScreensSettle(QWidget *window, std::chrono::steady_clock::time_point bound) {
    if (centre::screensSettled(window) || std::chrono::steady_clock::now() >= bound) {
        window->show();
        return;
    }
    QTimer::singleShot(std::chrono::milliseconds(5), window,
                       [window, bound] { showOnceScreensSettle(window, bound); });
}

} // namespace

QTimer *startTimewait(QObject *owner, std::chrono::steady_clock::time_point splashCreated,
                      std::function<void()> unloadSplash, std::function<FrmMain *()> mainWindow) {
    using namespace std::chrono;
    auto *timewait = new QTimer(owner);
    timewait->setObjectName("Timewait");
    timewait->setTimerType(Qt::PreciseTimer);
    timewait->setSingleShot(true);
    QObject::connect(timewait, &QTimer::timeout, timewait,
                     [timewait, unload = std::move(unloadSplash), show = std::move(mainWindow)] {
                         unload();
                         timewait->deleteLater(); // the timer goes with the splash
                         showOnceScreensSettle(show(), steady_clock::now() + kScreensSettleBound);
                     });
    const auto left = ceil<milliseconds>(splashCreated + kTimewait - steady_clock::now());
    timewait->start(std::max(milliseconds(0), left));
    return timewait;
}

} // namespace app
