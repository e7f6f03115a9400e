/*
 * Chooses the windowing platform from environment variables alone: settle() makes the choice
 * without changing anything, and the caller passes it to the other functions for the value to set
 * and the fallback.
 */
#include "launcher/platform.h"

#include <cstdlib>
#include <string_view>

namespace launcher::platform {

namespace {

bool isSet(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

bool waylandNamed() {
    const char *session = std::getenv("XDG_SESSION_TYPE");
    return isSet("WAYLAND_DISPLAY") || (session && std::string_view(session) == "wayland");
}

} // namespace

Choice settle() {
    if (isSet("QT_QPA_PLATFORM"))
        return Choice::Named;
    if (isSet("DISPLAY"))
        return Choice::X11;
    if (waylandNamed())
        return Choice::Wayland;
    return Choice::Default;
}

const char *platformFor(Choice chosen) {
    switch (chosen) {
    case Choice::X11:
        return "xcb";
    case Choice::Wayland:
        return "wayland";
    case Choice::Named:
    case Choice::Default:
        break;
    }
    return nullptr;
}

// With both DISPLAY and WAYLAND_DISPLAY set, settle() gives X11 and this is true; a platform named
// by the user never falls back.
bool fallsBackToWayland(Choice chosen) {
    return chosen == Choice::X11 && waylandNamed();
}

} // namespace launcher::platform
