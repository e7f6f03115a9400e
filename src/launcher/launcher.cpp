// The program's executable. It links no toolkit: it puts the splash on the
// screen first, straight from xcb, then loads the rest of the guide, a private
// library linked against the toolkit, and runs it while the splash shows.
#include "early_splash.h"
#include "identity/identity.h"
#include "launcher/command_line.h"
#include "launcher/platform.h"
#include "launcher/scale_settings.h"
#include "library_file.h"
#include "process_setup.h"
#include "start_up.h"
#include "terminal/one_line.h"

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

// argv[0], or the program's own name where it is empty or absent (a program
// may start the guide so): the toolkit names the main window's WM_CLASS after
// it, and a desktop matches that class to the guide's entry.
char *programName(int argc, char **argv) {
    if (argc > 0 && argv[0] && *argv[0])
        return argv[0];
    static std::string ownName = identity::executable;
    return ownName.data();
}

void unloadSplash(void *splash) {
    static_cast<launcher::EarlySplash *>(splash)->unload();
}

bool splashConnectionLost(void *splash) {
    return static_cast<launcher::EarlySplash *>(splash)->connectionLost();
}

int fail(const std::string &line) {
    terminal::writeLine(line); // it quotes the environment and the file system
    return 1;                  // the splash goes with its owner
}

// Shows the launcher's splash where it is the one to show it, else checks
// that the toolkit will find its display; the line to end with where neither
// can be done.
std::optional<std::string> showSplashOrFindDisplay(const char *name,
                                                   std::unique_ptr<launcher::EarlySplash> &splash) {
    using launcher::EarlySplash;
    namespace command_line = launcher::command_line;
    if (!launcher::earlySplashWanted())
        return command_line::displayProblem();
    // The splash's own connection tells whether the X server answers.
    int dpi = 0;
    switch (EarlySplash::show(name, splash, &dpi)) {
    case EarlySplash::Outcome::UnusableDpi:
        return launcher::scale::dpiProblem(dpi);
    case EarlySplash::Outcome::NoServer:
        return command_line::noDisplayMessage(std::getenv("DISPLAY"));
    case EarlySplash::Outcome::NoSuchScreen:
        return command_line::noScreenMessage(std::getenv("DISPLAY"));
    case EarlySplash::Outcome::Malformed:
        return command_line::malformedMonitorsMessage(std::getenv("DISPLAY"));
    case EarlySplash::Outcome::Shown:
    case EarlySplash::Outcome::NotSuitable:
        break;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv) {
    char *name = programName(argc, argv);
    // Before the standard files are mended: an answer to a closed standard
    // output fails, as it should.
    if (const std::optional<int> status = launcher::command_line::handleArguments(argc, argv))
        return *status;
    openClosedStandardFiles();
    ignoreBrokenPipe();
    if (const std::optional<std::string> why = roomForFiles())
        return fail(*why);
    // A scale no display can use would leave the toolkit with no window at all.
    if (const std::optional<std::string> why = launcher::scale::environmentProblem())
        return fail(*why);
    if (const std::optional<std::string> warning = launcher::scale::environmentWarning())
        terminal::writeLine(*warning);

    // X11 where an X server is named, also in a Wayland session; Wayland where
    // only a Wayland display is.
    const launcher::platform::Choice platform = launcher::platform::settle();
    if (const char *chosen = launcher::platform::platformFor(platform))
        setenv("QT_QPA_PLATFORM", chosen, 1); // the toolkit reads it
    std::unique_ptr<launcher::EarlySplash> splash;
    std::optional<std::string> problem = showSplashOrFindDisplay(name, splash);
    // The X server named does not answer, a Wayland display is named too: that
    // one, unless it does not answer either, which leaves the X display's line.
    if (problem && launcher::platform::fallsBackToWayland(platform)) {
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        if (launcher::command_line::displayProblem())
            setenv("QT_QPA_PLATFORM", "xcb", 1);
        else
            problem.reset();
    }
    if (problem)
        return fail(*problem);

    const std::string library = privateLibrary();
    if (library.empty())
        return fail("quorvane-guide: cannot load the guide's library: the executable's own path "
                    "is unknown");
    if (const std::optional<std::string> why = launcher::cutShort(library))
        return fail("quorvane-guide: cannot load the guide's library: " + *why);
    void *handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
    using Entry = int (*)(const QuorvaneStartUp *);
    const auto run =
        handle ? reinterpret_cast<Entry>(dlsym(handle, launcher::kGuideEntryPoint)) : nullptr;
    if (!run) {
        // dlerror() names the library and what is wrong with it.
        const char *why = dlerror();
        return fail(std::string("quorvane-guide: cannot load the guide's library: ") +
                    (why ? why : library.c_str()));
    }

    QuorvaneStartUp startUp{};
    startUp.size = sizeof startUp;
    startUp.version = launcher::kStartUpVersion;
    startUp.argv0 = name;
    startUp.splashConnectionFd = -1;
    if (splash) {
        // The toolkit opens a connection of its own beside the splash's: where
        // the server has room for no second client, the toolkit would abort.
        if (launcher::command_line::probeXServer() != launcher::command_line::XServer::Answers)
            return fail(launcher::command_line::serverFullMessage(std::getenv("DISPLAY")));
        startUp.splash = splash.get();
        startUp.splashCreatedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      splash->created().time_since_epoch())
                                      .count();
        startUp.unloadSplash = &unloadSplash;
        startUp.splashConnectionFd = splash->connectionFd();
        startUp.splashConnectionLost = &splashConnectionLost;
    }
    // The library is never unloaded: the toolkit's own clean-up runs at exit.
    return run(&startUp);
}
