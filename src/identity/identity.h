// Who the program is to the desktop: its names, the class its windows carry
// and its version. Plain data with no toolkit include, so code that runs before
// the toolkit is loaded can use it too.
//
// The application id names the desktop entry (org.quorvane.guide.desktop), the
// AppStream component and the icon; it is also the Wayland app id and the class
// half of every window's WM_CLASS, so that a desktop matches the running
// windows to the entry that started them.
#pragma once

#include "identity/version.h"

namespace identity {

inline constexpr const char *applicationId = QUORVANE_APPLICATION_ID;
// The installed executable, and the instance half of WM_CLASS.
inline constexpr const char *executable = "quorvane-guide";
inline constexpr const char *windowInstance = executable;
inline constexpr const char *windowClass = applicationId;
inline constexpr const char *version = QUORVANE_VERSION;

} // namespace identity
