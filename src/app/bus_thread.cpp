#include "bus_thread.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <sys/types.h>
#include <unistd.h>

namespace app {

namespace {

// The name the toolkit's D-Bus thread gives itself (its class's name, cut to
// the 15 characters the kernel keeps).
constexpr const char *kBusThreadName = "QDBusConnection";

bool busThreadRuns() {
    DIR *tasks = opendir("/proc/self/task");
    if (!tasks)
        return false;
    const std::string self = std::to_string(gettid());
    bool found = false;
    while (const dirent *entry = readdir(tasks)) {
        if (entry->d_name[0] == '.' || self == entry->d_name)
            continue;
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        if (std::getline(comm, name) && name == kBusThreadName) {
            found = true;
            break;
        }
    }
    closedir(tasks);
    return found;
}

void waitForBusThread() {
    using namespace std::chrono;
    // The thread has only its own exit left to do by now: a few microseconds,
    // longer only where the machine is busy.
    const auto deadline = steady_clock::now() + seconds(1);
    while (busThreadRuns() && steady_clock::now() < deadline)
        std::this_thread::sleep_for(microseconds(200));
}

} // namespace

void letBusThreadFinishAtExit() {
    static const bool registered = std::atexit(waitForBusThread) == 0;
    static_cast<void>(registered);
}

} // namespace app
