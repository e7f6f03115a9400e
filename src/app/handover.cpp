/*
 * Starts a one-shot timer whose timeout unloads the splash, then asks for the main window and
 * shows it; the timer's connection owns both callbacks.
 */
#include "handover.h"

#include "ui/frm_main.h"

#include <QTimer>

#include <algorithm>

namespace app {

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
                         show()->show();
                     });
    // Rounded up so the wait is not cut short: 349.6 ms after creation leaves 1650.4, which
    // becomes 1651. Past two seconds the difference is negative and the timer gets 0.
    const auto left = ceil<milliseconds>(splashCreated + kTimewait - steady_clock::now());
    timewait->start(std::max(milliseconds(0), left));
    return timewait;
}

} // namespace app
