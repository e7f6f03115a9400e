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
    if (isSet("DISPLAY")) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        return Choice::X11;
    }
    if (waylandNamed()) {
        setenv("QT_QPA_PLATFORM", "wayland", 1);
        return Choice::Wayland;
    }
    return Choice::Default;
}

bool fallBackToWayland(Choice chosen) {
    if (chosen != Choice::X11 || !waylandNamed())
        return false;
    setenv("QT_QPA_PLATFORM", "wayland", 1);
    return true;
}

} // namespace launcher::platform
