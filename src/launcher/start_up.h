#pragma once

#include <cstdint>

// What the launcher hands to the guide's private library once it has loaded
// it. Plain C types only: the launcher links no toolkit, and it finds the
// library's entry point by its C name.
extern "C" {

struct QuorvaneStartUp {
    // The structure's size and the version of its layout, first, where a
    // library can read them from a launcher of any build: the library refuses
    // a launcher that hands it another layout than its own.
    std::uint32_t size;
    std::uint32_t version;
    // The program's name, the one argument the toolkit gets; never empty.
    char *argv0;
    // The splash the launcher put on the screen before it loaded the library,
    // or null where the toolkit is to show the splash itself.
    void *splash;
    // When that splash window was created, in nanoseconds on the monotonic
    // clock (std::chrono::steady_clock): the splash's timer counts from here.
    std::int64_t splashCreatedNs;
    // Takes the launcher's splash down for good: destroys the window, frees
    // its picture and closes the launcher's X connection.
    void (*unloadSplash)(void *splash);
    // The launcher's X connection, readable when its server sends something or
    // closes it, and the check to run then: true when the connection is lost
    // (the splash's client killed, the server gone), and the guide ends.
    int splashConnectionFd;
    bool (*splashConnectionLost)(void *splash);
};

// The library's entry point: runs the guide to its end and returns the exit
// status.
int quorvane_guide_run(const QuorvaneStartUp *startUp);
}

namespace launcher {
inline constexpr const char *kGuideEntryPoint = "quorvane_guide_run";
// Raised with every change to QuorvaneStartUp's fields.
inline constexpr std::uint32_t kStartUpVersion = 2;
} // namespace launcher
