/*
 * Sets the Motif hints property on a widget's native window, giving up quietly without an xcb
 * connection or the atom.
 */
#include "no_decorations.h"

#include "centre/x11.h"
#include "x11/plumbing.h"

#include <QWidget>

#include <xcb/xcb.h>

void askForNoDecorations(QWidget *window) {
    xcb_connection_t *c = centre::xcbConnection();
    if (!c)
        return;
    const xcb_atom_t hints = x11::internAtom(c, x11::motif::kAtomName);
    if (hints == XCB_ATOM_NONE)
        return;
    // winId() creates the native window if none exists yet, so the property can precede the first
    // show.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), hints,
                        hints, 32, x11::motif::kNoDecorations.size(),
                        x11::motif::kNoDecorations.data());
}
