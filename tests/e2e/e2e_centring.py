#!/usr/bin/python3
"""Both windows centred by their outer frame, under each window manager and scale.

One row per window manager and scale factor, each run on a 1024x768 and an
800x600 screen. The outer frame is measured as the window manager reports it:
the client area's position less _NET_FRAME_EXTENTS, in device pixels. It must be
centred within one device pixel. A window manager that reports the frame before
the window is mapped sees it placed once; one that reports it only on mapping
sees it move once, just after it shows. Each run prints the gaps around the main
window's frame and the time from the splash unmapping to the main window mapped.

Usage: e2e_centring.py EXECUTABLE [WINDOW_MANAGER]: the rows of one window
manager ("none" for a bare X session), or all of them.
"""

import select
import sys
import threading
import time

from Xlib import X
from Xlib import display as xdisplay
from Xlib import error as xerror

from harness import (MAIN_TITLE, SPLASH_SIZE, SPLASH_TITLE, Desktop, check, fail_if_dead, main,
                     wait_for_main, wait_for_splash, wait_until)

ROWS = [
    # window manager, QT_SCALE_FACTOR, whether it reports the frame before mapping
    ("openbox", "1", True),
    ("openbox", "2", True),
    ("icewm", "1", True),
    ("icewm", "2", True),
    ("fluxbox", "1", False),
    ("fluxbox", "2", False),
    # No window manager: nothing frames the windows, the client area is the outer one.
    (None, "1", True),
    (None, "2", True),
]
SCREENS = [(1024, 768), (800, 600)]

# How long a window manager that frames the window on mapping may take to report
# the frame, and the program to answer with its move.
SETTLE = 10


class StructureWatch:
    """Records, from a connection of its own, when top-level windows are mapped,
    unmapped and moved: every window the root gets is watched from its creation."""

    def __init__(self, name):
        self.x = xdisplay.Display(name)
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        self.events = []  # (seconds, kind, window, x, y)
        self.lock = threading.Lock()
        self.done = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def close(self):
        self.done = True
        self.thread.join(5)
        self.x.close()

    def _run(self):
        while not self.done:
            try:
                ready, _, _ = select.select([self.x.fileno()], [], [], 0.05)
                if not ready and not self.x.pending_events():
                    continue
                while self.x.pending_events():
                    self._record(self.x.next_event(), time.monotonic())
            except (xerror.ConnectionClosedError, OSError):
                return

    def _record(self, e, now):
        if e.type == X.CreateNotify:
            if e.parent == self.root:
                e.window.change_attributes(event_mask=X.StructureNotifyMask,
                                           onerror=xerror.CatchError())
                self.x.flush()
                with self.lock:
                    self.events.append((now, "move", e.window.id, e.x, e.y))
            return
        if e.type not in (X.MapNotify, X.UnmapNotify, X.ConfigureNotify):
            return
        # A root child's events come twice, once through the root and once as its
        # own; only the earliest time and the changes of position count.
        kind = {X.MapNotify: "map", X.UnmapNotify: "unmap", X.ConfigureNotify: "move"}[e.type]
        place = (e.x, e.y) if e.type == X.ConfigureNotify else (None, None)
        with self.lock:
            self.events.append((now, kind, e.window.id, *place))

    def of(self, window, kind):
        """(index in arrival order, seconds, x, y) of each event of a kind."""
        with self.lock:
            return [(i, t, x, y) for i, (t, k, w, x, y) in enumerate(self.events)
                    if w == window and k == kind]

    def mapped(self):
        """Windows mapped at least once, in the order they were first mapped."""
        with self.lock:
            return list(dict.fromkeys(w for _, k, w, _, _ in self.events if k == "map"))

    def first(self, window, kind):
        found = self.of(window, kind)
        return found[0] if found else None


def outer_frame(d, window):
    """x, y, width, height of the frame around a client, in device pixels."""
    g = d.geometry(window)
    extents = d.frame_extents(window) or [0, 0, 0, 0]
    left, right, top, bottom = extents
    return g.x - left, g.y - top, g.width + left + right, g.height + top + bottom


def gaps(d, outer):
    x, y, w, h = outer
    return {"left": x, "right": d.width - x - w, "top": y, "bottom": d.height - y - h}


def centred(d, outer):
    x, y, w, h = outer
    return abs(x - (d.width - w) / 2) <= 1 and abs(y - (d.height - h) / 2) <= 1


def allowed_moves(early, outer, width, height):
    """How often the main window's frame may move once mapped: never where the frame
    is known before mapping, once where it comes on mapping. openbox pulls a window
    larger than the screen onto it as it maps it; the program puts it back, once."""
    if not early:
        return {1}
    fits = outer[2] <= width and outer[3] <= height
    return {0} if fits else {0, 1}


def wait_for_window(d, watch, app, title):
    """A window of the program with that title, mapped and viewable, found without a
    window manager's client list."""
    def found():
        for w in watch.mapped():
            g = d.geometry(w)
            if g and g.viewable and d.title(w) == title and d.window_pid(w) == app.pid:
                return w
        return fail_if_dead(app)
    return wait_until(found, 30, f"a viewable window titled {title!r}")


def run_screen(executable, wm, scale, early, width, height):
    with Desktop(width, height, wm=wm) as d:
        watch = StructureWatch(d.env["DISPLAY"])
        try:
            app = d.launch(executable, env={"QT_SCALE_FACTOR": scale})
            where = f"{wm or 'no window manager'}, scale {scale}, {width}x{height}"

            # The splash: no frame asked for and none drawn, and centred.
            if wm is None:
                splash = wait_for_window(d, watch, app, SPLASH_TITLE)
            else:
                splash = wait_for_splash(d, app)
            motif = d.cardinals(splash, "_MOTIF_WM_HINTS")
            check(motif is not None and len(motif) >= 3 and motif[0] & 2 and motif[2] == 0,
                  f"{where}: the splash asks for decorations: _MOTIF_WM_HINTS {motif}")
            splash_outer = outer_frame(d, splash)
            frame = d.geometry(d.frame_window(splash))
            check((frame.width, frame.height) == splash_outer[2:],
                  f"{where}: the window manager framed the splash: {frame} around "
                  f"{splash_outer}")
            check(splash_outer[2:] == tuple(round(v * float(scale)) for v in SPLASH_SIZE),
                  f"{where}: splash size {splash_outer[2:]}")
            check(centred(d, splash_outer),
                  f"{where}: splash not centred: gaps {gaps(d, splash_outer)}")

            # The main window, once the window manager has framed it.
            if wm is None:
                window = wait_for_window(d, watch, app, MAIN_TITLE)
            else:
                window = wait_for_main(d, app)
            frame_window = d.frame_window(window)
            try:
                wait_until(lambda: centred(d, outer_frame(d, window)), SETTLE,
                           "the main window's outer frame to be centred")
            except AssertionError:
                pass  # reported with the gaps below
            outer = outer_frame(d, window)
            g = gaps(d, outer)
            shown = [watch.first(frame_window, "map"), watch.first(window, "map")]
            gone = watch.first(splash, "unmap")
            check(None not in shown and gone is not None,
                  f"{where}: missed the hand-over: splash unmapped {gone}, main window "
                  f"and its frame mapped {shown}")
            mapped = max(shown)  # viewable once both are mapped
            # Moves are changes of position against the last one before mapping.
            moves_seen, start, positions = 0, None, []
            for i, _, x, y in watch.of(frame_window, "move"):
                if i < mapped[0]:
                    start = (x, y)
                elif (x, y) != start:
                    moves_seen += 1
                    start = (x, y)
                    positions.append(start)
            handover_ms = (mapped[1] - gone[1]) * 1000
            print(f"{where}: outer frame {outer[2]}x{outer[3]}, gaps left {g['left']} right "
                  f"{g['right']} top {g['top']} bottom {g['bottom']} (device px); splash "
                  f"unmapped to main window mapped {handover_ms:.1f} ms; moved "
                  f"{moves_seen} time(s) after mapping", flush=True)
            check(centred(d, outer), f"{where}: outer frame not centred: gaps {g}")
            allowed = allowed_moves(early, outer, width, height)
            check(moves_seen in allowed,
                  f"{where}: the frame moved {moves_seen} time(s) once mapped, not "
                  f"{' or '.join(map(str, sorted(allowed)))}: "
                  f"to {positions}; all {watch.of(frame_window, 'move')}, mapped {mapped}")
        finally:
            watch.close()


def row_test(wm, scale, early):
    def test(executable, only=None):
        if only is not None and only != (wm or "none"):
            return None
        for width, height in SCREENS:
            run_screen(executable, wm, scale, early, width, height)
        return None

    test.__name__ = f"e2e_centring_{wm or 'no_wm'}_scale{scale}"
    return test


if __name__ == "__main__":
    only = sys.argv[2] if len(sys.argv) > 2 else None
    rows = [row_test(*row) for row in ROWS if only is None or (row[0] or "none") == only]
    sys.exit(main(rows))
