// The program's executable. It links no toolkit: it puts the splash on the
// screen first, straight from xcb, then loads the rest of the guide, a private
// library linked against the toolkit, and runs it while the splash shows.
#include "broken_pipe.h"
#include "early_splash.h"
#include "launcher/command_line.h"
#include "launcher/platform.h"
#include "start_up.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// The private library, at a path fixed when the program was built (or
// installed), relative to the executable's own directory: no search path or
// environment variable is consulted.
std::string privateLibrary() {
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self)
        return {};
    std::string path(self, static_cast<std::size_t>(length));
    path.resize(path.rfind('/') + 1);
    return path + QUORVANE_PRIVATE_LIBRARY;
}

void unloadSplash(void *splash) {
    static_cast<launcher::EarlySplash *>(splash)->unload();
}

} // namespace

int main(int argc, char **argv) {
    if (const std::optional<int> status = launcher::command_line::handleArguments(argc, argv))
        return *status;
    ignoreBrokenPipe();

    // The splash's own connection tells whether the X server answers; where the
    // toolkit shows the splash, the display is looked for without it.
    // X11 where an X server is named, also in a Wayland session; Wayland where
    // only a Wayland display is.
    const launcher::platform::Choice platform = launcher::platform::settle();
    std::unique_ptr<launcher::EarlySplash> splash;
    bool reachable = launcher::earlySplashWanted() ? launcher::EarlySplash::show(argv[0], splash) !=
                                                         launcher::EarlySplash::Outcome::NoServer
                                                   : launcher::command_line::displayReachable();
    if (!reachable && launcher::platform::fallBackToWayland(platform)) {
        reachable = launcher::command_line::displayReachable();
        if (!reachable)
            setenv("QT_QPA_PLATFORM", "xcb", 1); // the message names the X display
    }
    if (!reachable) {
        std::fprintf(stderr, "%s\n",
                     launcher::command_line::noDisplayMessage(std::getenv("DISPLAY")).c_str());
        return 1;
    }

    const std::string library = privateLibrary();
    void *handle = library.empty() ? nullptr : dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = int (*)(const QuorvaneStartUp *);
    const auto run =
        handle ? reinterpret_cast<Entry>(dlsym(handle, launcher::kGuideEntryPoint)) : nullptr;
    if (!run) {
        // dlerror() names the library and what is wrong with it.
        const char *why = library.empty() ? "the executable's own path is unknown" : dlerror();
        std::fprintf(stderr, "quorvane-guide: cannot load the guide's library: %s\n",
                     why ? why : library.c_str());
        return 1; // the splash goes with its owner
    }

    QuorvaneStartUp startUp{};
    startUp.argv0 = argv[0];
    if (splash) {
        startUp.splash = splash.get();
        startUp.splashCreatedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      splash->created().time_since_epoch())
                                      .count();
        startUp.unloadSplash = &unloadSplash;
    }
    // The library is never unloaded: the toolkit's own clean-up runs at exit.
    return run(&startUp);
}
