#pragma once

#include <chrono>
#include <functional>

class FrmMain;
class QObject;
class QTimer;

namespace app {

// Timewait's interval, counted from the splash window's creation.
inline constexpr std::chrono::milliseconds kTimewait{2000};

// The hand-over from the splash to the main window, the same on both of the
// splash's paths (the launcher's and the toolkit's): Timewait fires kTimewait
// after `splashCreated`, however long the program took to get here, and its
// step first unloads the splash, then shows the main window, which
// `mainWindow` gives (building it if it is not built yet). The timer is a
// child of `owner` and goes with the splash: its step runs once.
QTimer *startTimewait(QObject *owner, std::chrono::steady_clock::time_point splashCreated,
                      std::function<void()> unloadSplash, std::function<FrmMain *()> mainWindow);

} // namespace app
