// The X11 plumbing both sides of the program use: the launcher, which talks to
// the X server through its own connection before the toolkit is loaded, and
// the toolkit's side, which talks through the toolkit's connection. Plain xcb,
// no toolkit include.
#pragma once

#include <xcb/xcb.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace x11 {

// An xcb reply, freed with the holder. Every reply the program asks for is
// held in one of these.
struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// Atoms asked for together and answered together: the requests go out at
// once, and the replies are read when they are needed, so that other requests
// can share the same round trip.
template <std::size_t N> class PendingAtoms {
public:
    PendingAtoms(xcb_connection_t *c, const std::array<const char *, N> &names) : m_c(c) {
        for (std::size_t n = 0; n < N; ++n)
            m_cookies[n] =
                xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(names[n])), names[n]);
    }

    // The atoms, in the order of their names; XCB_ATOM_NONE for any the
    // server did not answer.
    std::array<xcb_atom_t, N> wait() {
        std::array<xcb_atom_t, N> atoms{};
        for (std::size_t n = 0; n < N; ++n) {
            const Reply<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(m_c, m_cookies[n], nullptr));
            atoms[n] = reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
        }
        return atoms;
    }

private:
    xcb_connection_t *m_c;
    std::array<xcb_intern_atom_cookie_t, N> m_cookies{};
};

// xcb_connect(nullptr, screen), with the reason a server gives for refusing
// the connection ("Maximum number of clients reached"), which libxcb writes
// to standard error itself, kept off it: the program says why in its own line.
inline xcb_connection_t *connectQuietly(int *screen) {
    const int saved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    xcb_connection_t *c = xcb_connect(nullptr, screen);
    if (saved >= 0 && null >= 0)
        dup2(saved, STDERR_FILENO);
    if (null >= 0)
        close(null);
    if (saved >= 0)
        close(saved);
    return c;
}

// One atom, in a round trip of its own.
inline xcb_atom_t internAtom(xcb_connection_t *c, const char *name) {
    return PendingAtoms<1>(c, {name}).wait()[0];
}

// The Motif window manager hints (_MOTIF_WM_HINTS, whose type is itself): five
// 32-bit values, flags, functions, decorations, input mode and status. Window
// managers that ignore the window's type still read them.
namespace motif {

inline constexpr const char *kAtomName = "_MOTIF_WM_HINTS";
inline constexpr uint32_t kDecorationsGiven = 2; // flag: the decorations value counts
// Only the decorations are given, and they are none: no border, no title bar.
inline constexpr std::array<uint32_t, 5> kNoDecorations = {kDecorationsGiven, 0, 0, 0, 0};

} // namespace motif

// The server's resource database (RESOURCE_MANAGER on the root window): the
// first part asked for, to be read with wholeResources().
inline xcb_get_property_cookie_t askForResources(xcb_connection_t *c, xcb_window_t root) {
    return xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 1 << 16);
}

// The whole of the resources, as the toolkit reads them: what the first
// answer leaves (bytes_after), asked for again from where it ended. Empty
// where there are none.
inline std::string wholeResources(xcb_connection_t *c, xcb_window_t root,
                                  xcb_get_property_cookie_t asked) {
    std::string resources;
    for (;;) {
        const Reply<xcb_get_property_reply_t> part(xcb_get_property_reply(c, asked, nullptr));
        if (!part || part->format != 8 || part->type != XCB_ATOM_STRING)
            break;
        resources.append(static_cast<const char *>(xcb_get_property_value(part.get())),
                         static_cast<std::size_t>(xcb_get_property_value_length(part.get())));
        if (part->bytes_after == 0 || resources.size() % 4 != 0)
            break;
        asked = xcb_get_property(c, 0, root, XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING,
                                 static_cast<uint32_t>(resources.size() / 4), 1 << 16);
    }
    return resources;
}

} // namespace x11
