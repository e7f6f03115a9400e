#!/usr/bin/python3
"""Both windows centred by their outer frame, under each window manager, scale
and monitor layout, at their first map as well as where they end.

One row per window manager and scale factor, each run on a 1024x768 and an
800x600 screen. The outer frame is measured as the window manager reports it:
the client area's position less _NET_FRAME_EXTENTS, in device pixels. It must be
centred on the primary monitor within one device pixel (larger than it, its top-left
corner at the monitor's: the title bar stays on it). Every window carries its
position in WM_NORMAL_HINTS before its first map, so a window manager that
reports the frame before mapping maps the frame where it ends and never moves
it; so does kwin, which neither lists nor answers a request for the frame but
follows the centre gravity the main window's hints carry as it maps; one that
reports the frame only on mapping and places by the client's position
(fluxbox) sees the main window move once, just after it shows. Where a window
first showed is read from the X server's own order of events: the first moment
the frame and its client are both mapped and the frame covers the client (kwin maps a 1x1 frame at 0, 0 and
gives it its place and size just after). openbox runs twice: with Debian's
<center>yes</center>, and with <center>no</center>, which puts a window that
names no position at the top-left: there only the program's own placement
centres it. The monitor rows split the screen into RandR monitors side by side,
the primary left or right, and the windows must sit on the primary one, never
across a seam. The last rows kill the window manager while the splash shows:
the main window then comes unframed, centred by its client area, also where
the dead window manager's check window id names another window. The
monitors-mixed rows give each monitor a scale of its own;
the primary-moved rows make the other monitor primary while the splash shows: the
main window must be first mapped on the new one; the monitor-removed rows take
the primary monitor away while the splash shows: the main window must be first
mapped on one still there. Each run
prints where each window's frame was first mapped and where it ended, the gaps
around the main window's frame and the time from the splash unmapping to the
main window mapped.

Usage: e2e_centring.py EXECUTABLE [GROUP]: the rows of one group (a window
manager, "kwin" for kwin_x11, "none" for a bare X session, "openbox-nocenter",
"monitors", "monitors-mixed", "primary-moved", "monitor-removed", "wm-killed"), or
all of them. A window manager that is not installed skips its rows.
"""

import os
import re
import select
import shutil
import sys
import threading
import time

from Xlib import X, Xatom
from Xlib import display as xdisplay
from Xlib import error as xerror

from harness import (MAIN_TITLE, SPLASH_SIZE, SPLASH_TITLE, WINDOW_MANAGERS, Desktop, Failure,
                     check, fail_if_dead, main, skip_row, wait_for_main, wait_for_splash,
                     wait_until)

SCREENS = [(1024, 768), (800, 600)]
NOCENTER = {"openbox_center": False}
ROWS = [
    # group, window manager, QT_SCALE_FACTOR, whether the main window maps where
    # it ends (the frame reported before mapping, or kwin), the desktop's options
    ("openbox", "openbox", "1", True, {}),
    ("openbox", "openbox", "2", True, {}),
    ("openbox-nocenter", "openbox", "1", True, NOCENTER),
    ("openbox-nocenter", "openbox", "2", True, NOCENTER),
    ("icewm", "icewm", "1", True, {}),
    ("icewm", "icewm", "2", True, {}),
    ("fluxbox", "fluxbox", "1", False, {}),
    ("fluxbox", "fluxbox", "2", False, {}),
    # No window manager: nothing frames the windows, the client area is the outer one.
    ("none", None, "1", True, {}),
    ("none", None, "2", True, {}),
    # GNOME's window manager (mutter, X11 mode) and Xfce's (xfwm4) both report the
    # frame before mapping. mutter maps its empty frame where the client is and
    # moves it by the frame a few milliseconds later, before the client shows.
    # Both pull a window larger than the screen onto it, which no setting turns
    # off: at scale 2 they run on the larger screen only.
    ("mutter", "mutter", "1", True, {}),
    ("mutter", "mutter", "2", True, {"screens": SCREENS[:1]}),
    ("xfwm4", "xfwm4", "1", True, {}),
    ("xfwm4", "xfwm4", "2", True, {"screens": SCREENS[:1]}),
    # KDE's window manager (X11, no compositing): it reports the frame only on
    # mapping, but the main window's hints carry centre gravity as it maps, which
    # kwin follows: it must map where it ends, as under those that report early.
    ("kwin", "kwin", "1", True, {}),
    ("kwin", "kwin", "2", True, {}),
    ("monitors", "openbox", "1", True, NOCENTER),
    ("monitors", "openbox", "2", True, NOCENTER),
    # Each monitor at a scale of its own (QT_SCREEN_SCALE_FACTORS, the toolkit's
    # splash): both windows at the primary monitor's. The toolkit rewrites the
    # splash's WM_NORMAL_HINTS with the position 0, 0 after the screen change:
    # there its first map is checked, not its hints.
    ("monitors-mixed", "openbox", "1", True, {**NOCENTER, "factors": (1, 2)}),
    ("monitors-mixed", "openbox", "1", True, {**NOCENTER, "factors": (2, 1)}),
    # The primary monitor moved to the other one while the splash shows: the main
    # window, built and placed by then, goes to the new one at its first map.
    ("primary-moved", None, "1", True, {"move_primary": True}),
    ("primary-moved", None, "2", True, {"move_primary": True}),
    ("primary-moved", "openbox", "2", True, {**NOCENTER, "move_primary": True}),
    # The primary monitor removed while the splash shows, after the hidden main
    # window was placed on it: the main window goes to a monitor still there, the
    # primary as the server names it at the main window's first show (its first
    # where it names none).
    ("monitor-removed", None, "1", True, {"remove_primary": True}),
    ("monitor-removed", None, "2", True, {"remove_primary": True}),
    ("monitor-removed", "openbox", "2", True, {**NOCENTER, "remove_primary": True}),
    # openbox killed while the splash shows, after it has told the main window its
    # frame: the main window comes unframed, with no window manager.
    ("wm-killed", "openbox", "1", True, {**NOCENTER, "kill_wm": True}),
    ("wm-killed", "openbox", "2", True, {**NOCENTER, "kill_wm": True}),
    # The same, and the dead window manager's check window id taken by another
    # window whose own _NET_SUPPORTING_WM_CHECK names a window other than itself.
    ("wm-killed", "openbox", "1", True, {**NOCENTER, "kill_wm": "check reused"}),
]
# RandR monitors, (width, height, x, y) each, and the primary one's index.
LAYOUTS = [
    {"monitors": [(1024, 768, 0, 0), (1024, 768, 1024, 0)], "primary": 0},
    {"monitors": [(1024, 768, 0, 0), (1024, 768, 1024, 0)], "primary": 1},
    {"monitors": [(1920, 1080, 0, 0), (1280, 1024, 1920, 0)], "primary": 0},
    {"monitors": [(1920, 1080, 0, 0), (1280, 1024, 1920, 0)], "primary": 1},
]

# How long a window manager that frames the window on mapping may take to report
# the frame, and the program to answer with its move.
SETTLE = 10


class StructureWatch:
    """Records, from a connection of its own, when top-level windows are mapped,
    unmapped and moved: every window the root gets is watched from its creation.
    Its thread reads the events as they come, so the record may lag behind what
    the server has sent: every reader first catches up (see catch_up)."""

    def __init__(self, name):
        self.x = xdisplay.Display(name)
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        self.events = []  # (seconds, kind, window, x, y)
        self.sizes = []  # (width, height) beside each move, None beside the rest
        self.names = {}  # window: (title, pid) as they were when it was mapped
        self.name_atoms = [self.x.intern_atom(p) for p in ("_NET_WM_NAME", "WM_NAME",
                                                           "_NET_WM_PID")]
        self.lock = threading.Lock()
        self.done = False
        # Catch-up requests, each answered by setting its threading.Event; the
        # pipe wakes the thread from its wait on the connection.
        self.requests = []
        self.wake_read, self.wake_write = os.pipe()
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def close(self):
        self.done = True
        os.write(self.wake_write, b"x")
        self.thread.join(5)
        self.x.close()
        os.close(self.wake_read)
        os.close(self.wake_write)

    def catch_up(self, timeout=10):
        """Returns once every event the server sent this connection before the call
        is recorded: the watcher's thread makes a round trip on its connection (the
        server sends the reply after every event it queued before), then handles
        every event that came before the reply."""
        done = threading.Event()
        with self.lock:
            self.requests.append(done)
        os.write(self.wake_write, b"x")
        if not done.wait(timeout):
            raise Failure(f"the structure watcher did not catch up within {timeout} s"
                          f"{'' if self.thread.is_alive() else ': its thread has ended'}")

    def _run(self):
        while not self.done:
            try:
                ready, _, _ = select.select([self.x.fileno(), self.wake_read], [], [], 1)
                if self.wake_read in ready:
                    os.read(self.wake_read, 64)
                with self.lock:
                    answering, self.requests = self.requests, []
                if answering:
                    self.x.sync()
                while self.x.pending_events():
                    self._record(self.x.next_event(), time.monotonic())
                for done in answering:
                    done.set()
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
                    self.sizes.append((e.width, e.height))
            return
        if e.type == X.ReparentNotify:
            self._reparented(e.window, now)
            return
        if e.type not in (X.MapNotify, X.UnmapNotify, X.ConfigureNotify):
            return
        # A root child's events come twice, once through the root and once as its
        # own; only the earliest time and the changes of position count.
        kind = {X.MapNotify: "map", X.UnmapNotify: "unmap", X.ConfigureNotify: "move"}[e.type]
        moved = e.type == X.ConfigureNotify
        place = (e.x, e.y) if moved else (None, None)
        name = self._name(e.window) if kind == "map" and e.window.id not in self.names else None
        with self.lock:
            self.events.append((now, kind, e.window.id, *place))
            self.sizes.append((e.width, e.height) if moved else None)
            if name is not None:
                self.names[e.window.id] = name

    def _reparented(self, window, now):
        """A window taken into a frame (the root tells of it, whenever it comes):
        from now on its map reaches the watcher only through the window's own
        StructureNotify, selected when it was created, and so perhaps after the
        map, where this thread lagged behind. Its selection is made sure of, then
        its map state read: a window mapped by now with no map seen counts as
        mapped here."""
        window.change_attributes(event_mask=X.StructureNotifyMask, onerror=xerror.CatchError())
        try:
            mapped = window.get_attributes().map_state != X.IsUnmapped
        except xerror.XError:
            return  # gone
        with self.lock:
            seen = any(k == "map" and w == window.id for _, k, w, _, _ in self.events)
        if mapped and not seen:
            name = self._name(window) if window.id not in self.names else None
            with self.lock:
                self.events.append((now, "map", window.id, None, None))
                self.sizes.append(None)
                if name is not None:
                    self.names[window.id] = name

    def _name(self, window):
        """(title, pid) of a window, read as it is mapped: a window that has gone by
        the time it is looked for is still known by them."""
        values = []
        for atom in self.name_atoms:
            try:
                values.append(window.get_full_property(atom, X.AnyPropertyType))
            except xerror.XError:
                return None  # gone already
        names = [bytes(r.value).decode(errors="replace") for r in values[:2]
                 if r is not None and r.format == 8]
        pid = values[2]
        return (names[0] if names else None,
                pid.value[0] if pid is not None and pid.format == 32 and len(pid.value) else None)

    def recorded(self, *windows):
        """Every event so far, or those of the windows given, once caught up."""
        self.catch_up()
        with self.lock:
            return [e for e in self.events if not windows or e[2] in windows]

    def of(self, window, kind):
        """(index in arrival order, seconds, x, y) of each event of a kind."""
        return [(i, t, x, y) for i, (t, k, w, x, y) in enumerate(self.recorded())
                if w == window and k == kind]

    def size(self, index):
        """(width, height) a move (index in arrival order) gave its window."""
        with self.lock:
            return self.sizes[index]

    def mapped(self):
        """Windows mapped at least once, in the order they were first mapped."""
        return list(dict.fromkeys(w for _, k, w, _, _ in self.recorded() if k == "map"))

    def name(self, window):
        """(title, pid) the window had when it was mapped, or None."""
        self.catch_up()
        with self.lock:
            return self.names.get(window)

    def first(self, window, kind):
        found = self.of(window, kind)
        return found[0] if found else None


def outer_frame(d, window, framed=True):
    """x, y, width, height of the frame around a client, in device pixels."""
    g = d.geometry(window)
    extents = (d.frame_extents(window) if framed else None) or [0, 0, 0, 0]
    left, right, top, bottom = extents
    return g.x - left, g.y - top, g.width + left + right, g.height + top + bottom


def gaps(d, outer):
    """The gaps between a frame and the primary monitor's edges."""
    ax, ay, aw, ah = d.primary_area()
    x, y, w, h = outer
    return {"left": x - ax, "right": ax + aw - x - w, "top": y - ay, "bottom": ay + ah - y - h}


def centred(d, outer):
    """Centred on the primary monitor; larger than it, at its left or top edge."""
    ax, ay, aw, ah = d.primary_area()
    x, y, w, h = outer
    return abs(x - (ax + max(0, (aw - w) / 2))) <= 1 and abs(y - (ay + max(0, (ah - h) / 2))) <= 1


def on_primary(d, outer):
    """Within the primary monitor; larger than it, the frame's top-left corner (its
    title bar) still on it, the overhang on the right and at the bottom."""
    _, _, width, height = d.primary_area()
    g = gaps(d, outer)
    return g["left"] >= 0 and g["top"] >= 0 and (outer[2] > width or g["right"] >= 0) and \
        (outer[3] > height or g["bottom"] >= 0)


def allowed_moves(early, outer, d):
    """How often the main window's frame may move once mapped: never where the frame
    is known before mapping, once where it comes on mapping. openbox pulls a window
    larger than the screen onto it as it maps it; the program puts it back, once."""
    _, _, width, height = d.primary_area()
    fits = outer[2] <= width and outer[3] <= height
    if not early:
        return {1} if fits else {0, 1}
    return {0} if fits else {0, 1}


def first_shown(watch, frame_window, window, client):
    """(index in arrival order, (x, y)): where a top-level window first showed its
    client, of the given size: the first moment, in the X server's order, at
    which the frame and the client are both mapped and the frame covers the
    client. A window manager that maps the frame before its client (mutter, which
    moves it in between) or maps the frame before giving it its size (kwin maps a
    1x1 frame at 0, 0 and places and sizes it just after) shows the client only
    then. None where that never happened."""
    at, size, mapped = None, None, set()
    for i, (_, kind, w, x, y) in enumerate(watch.recorded()):
        if w not in (frame_window, window):
            continue
        if kind == "map":
            mapped.add(w)
        elif kind == "unmap":
            mapped.discard(w)
        elif kind == "move" and w == frame_window:
            at, size = (x, y), watch.size(i)
        if {frame_window, window} <= mapped and size and size[0] >= client[0] and \
                size[1] >= client[1]:
            return i, at
    return None


def first_mapped_at(watch, frame_window, window, client):
    shown = first_shown(watch, frame_window, window, client)
    return shown and shown[1]


CENTER_GRAVITY = 5


def hint_gravity(d, window):
    """The window gravity WM_NORMAL_HINTS gives; NorthWest (1) where none."""
    hints = d.cardinals(window, "WM_NORMAL_HINTS")
    return hints[17] if hints and len(hints) >= 18 and hints[0] & 512 else 1  # PWinGravity


def position_hint(d, window):
    """The position WM_NORMAL_HINTS gives (user's or program's), or None."""
    hints = d.cardinals(window, "WM_NORMAL_HINTS")
    if not hints or len(hints) < 3 or not hints[0] & (1 | 4):  # USPosition, PPosition
        return None
    signed = lambda v: v - (1 << 32) if v >= 1 << 31 else v  # INT32 fields
    return signed(hints[1]), signed(hints[2])


def wait_for_window(d, watch, app, title, viewable=True):
    """A window of the program with that title, found without a window manager's
    client list: mapped and viewable now, or with viewable=False mapped at some time,
    even if it has gone since (a splash on a slow start)."""
    def found():
        for w in watch.mapped():
            ours = (title, app.pid) in (watch.name(w), (d.title(w), d.window_pid(w)))
            if ours and (not viewable or ((g := d.geometry(w)) and g.viewable)):
                return w
        return fail_if_dead(app)
    return wait_until(found, 30, f"a{' viewable' if viewable else ''} window titled "
                                 f"{title!r}{'' if viewable else ', mapped at some time'}")


def kill_wm_once_main_is_framed(d, app):
    """Kills the window manager as soon as the main window, built hidden while the
    splash shows, has been told its frame."""
    def told():
        for w in d._tree():
            if d.window_pid(w.id) == app.pid and d.title(w.id) == MAIN_TITLE and \
                    d.frame_extents(w.id) is not None:
                return True
        return fail_if_dead(app)
    wait_until(told, 30, "the hidden main window to be told its frame")
    d.kill_wm()


def reuse_check_window(d):
    """Points the root's _NET_SUPPORTING_WM_CHECK at a new window of the harness's
    own, whose own property names the root: what a dead window manager's check
    leaves when its window's id has gone to another client."""
    check_atom = d._atom("_NET_SUPPORTING_WM_CHECK")
    other = d.root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    other.change_property(check_atom, Xatom.WINDOW, 32, [d.root.id])
    d.root.change_property(check_atom, Xatom.WINDOW, 32, [other.id])
    d.x.sync()
    return other


def move_primary(d):
    """Makes the other of two RandR monitors the primary one, as xrandr does it:
    the new primary taken away and set again, marked."""
    (n, monitor), = [(n, m) for n, m in enumerate(d.monitors) if m != d.primary_monitor]
    w, h, x, y = monitor
    d.run("xrandr", "--delmonitor", f"m{n}")
    d.run("xrandr", "--setmonitor", f"*m{n}",
          f"{w}/{round(w * 25.4 / 96)}x{h}/{round(h * 25.4 / 96)}+{x}+{y}", "none")
    listed = d.run("xrandr", "--listmonitors")
    check(f"*m{n} " in listed, f"the X server did not take m{n} as primary:\n{listed}")
    d.primary_monitor = monitor


def placed_on_primary(d, app, where):
    """Waits for the main window, built hidden while the splash shows, to carry the
    position it was placed at, and checks that it lies on the primary monitor: a
    change of monitors after that is what the main window's first show must
    follow."""
    def placed():
        for w in d._tree():
            if d.window_pid(w.id) == app.pid and d.title(w.id) == MAIN_TITLE and \
                    position_hint(d, w.id) is not None:
                return w.id
        return fail_if_dead(app)
    x, y = position_hint(d, wait_until(placed, 30, "the hidden main window to be placed"))
    pw, ph, px, py = d.primary_monitor
    check(px <= x < px + pw and py <= y < py + ph,
          f"{where}: the hidden main window was placed at {x}, {y}, not on the primary "
          f"monitor {d.primary_monitor}")


def listed_monitors(d):
    """The X server's RandR monitors, in its order: (width, height, x, y, primary)."""
    listed = d.run("xrandr", "--listmonitors")
    return [(int(w), int(h), int(x), int(y), "*" in flags) for flags, w, h, x, y in
            re.findall(r"^ *\d+: ([*+]*)\S+ (\d+)/\d+x(\d+)/\d+\+(\d+)\+(\d+)", listed,
                       re.MULTILINE)]


def remove_primary(d):
    """Removes the primary RandR monitor. The windows then belong on the monitor
    the server names primary, or its first where it names none (where the
    monitor that held the screen's output goes, the output takes its own
    whole-screen monitor back)."""
    gone = d.primary_monitor
    d.run("xrandr", "--delmonitor", f"m{d.monitors.index(gone)}")
    left = listed_monitors(d)
    check(left and gone not in [m[:4] for m in left],
          f"the X server still lists the primary monitor {gone}: {left}")
    d.primary_monitor = next((m[:4] for m in left if m[4]), left[0][:4])
    return left


def describe_screen(screen):
    if isinstance(screen, dict):
        monitors = screen["monitors"]
        return " + ".join(f"{w}x{h}" + (" (primary)" if n == screen["primary"] else "")
                          for n, (w, h, _, _) in enumerate(monitors))
    return f"{screen[0]}x{screen[1]}"


def run_screen(executable, wm, scale, early, options, screen):
    options = dict(options)
    kill_wm = options.pop("kill_wm", False)
    factors = options.pop("factors", None)
    moves = options.pop("move_primary", False)
    removes = options.pop("remove_primary", False)
    env = {"QT_SCALE_FACTOR": scale}
    splash_scale = float(scale)
    if factors:
        env["QT_SCREEN_SCALE_FACTORS"] = ";".join(f"m{n}={f}" for n, f in enumerate(factors))
        splash_scale *= factors[screen["primary"]]
    if isinstance(screen, dict):
        desktop = Desktop(wm=wm, monitors=screen, **options)
    else:
        desktop = Desktop(*screen, wm=wm, **options)
    with desktop as d:
        watch = StructureWatch(d.env["DISPLAY"])
        try:
            app = d.launch(executable, env=env)
            where = (f"{wm or 'no window manager'}"
                     f"{'' if d.openbox_center or wm != 'openbox' else ' <center>no</center>'}"
                     f"{', killed during the splash' if kill_wm else ''}"
                     f"{', its check window reused' if kill_wm == 'check reused' else ''}, "
                     f"scale {scale}"
                     f"{', screen factors ' + env['QT_SCREEN_SCALE_FACTORS'] if factors else ''}, "
                     f"{describe_screen(screen)}"
                     f"{', the primary moved during the splash' if moves else ''}"
                     f"{', the primary removed during the splash' if removes else ''}")

            # The splash: no frame asked for and none drawn, and centred.
            if wm is None:
                splash = wait_for_window(d, watch, app, SPLASH_TITLE)
            else:
                # Listed as the window manager's client before it is mapped
                # (mutter maps it a few milliseconds later).
                splash = wait_for_splash(d, app)
                wait_until(lambda: (g := d.geometry(splash)) and g.viewable, 30,
                           "the splash to be viewable")
            motif = d.cardinals(splash, "_MOTIF_WM_HINTS")
            check(motif is not None and len(motif) >= 3 and motif[0] & 2 and motif[2] == 0,
                  f"{where}: the splash asks for decorations: _MOTIF_WM_HINTS {motif}")
            watch.catch_up()
            splash_outer = outer_frame(d, splash)
            splash_frame = d.frame_window(splash)
            frame = d.geometry(splash_frame)
            check((frame.width, frame.height) == splash_outer[2:],
                  f"{where}: the window manager framed the splash: {frame} around "
                  f"{splash_outer}")
            check(splash_outer[2:] == tuple(round(v * splash_scale) for v in SPLASH_SIZE),
                  f"{where}: splash size {splash_outer[2:]}")
            check(centred(d, splash_outer) and on_primary(d, splash_outer),
                  f"{where}: splash not centred on the primary monitor: gaps "
                  f"{gaps(d, splash_outer)}")
            splash_first = first_mapped_at(watch, splash_frame, splash, splash_outer[2:])
            check(splash_first == splash_outer[:2],
                  f"{where}: the splash was first mapped at {splash_first}, not where it "
                  f"shows, {splash_outer[:2]}; frame {hex(splash_frame)}, splash {hex(splash)}, "
                  f"events {watch.recorded(splash, splash_frame)}")
            # At a scale for each monitor the toolkit rewrites its splash's hints
            # after the screen change that placing it on the primary brings, and
            # gives them the position 0, 0: the first map above is what counts.
            # kwin places a splash window by its own centring whatever its hints
            # say, one pixel higher where the centre falls between two: there the
            # hints must give where the program created it.
            hinted = watch.first(splash, "move")[2:] if wm == "kwin" else splash_outer[:2]
            check(factors or position_hint(d, splash) == hinted,
                  f"{where}: the splash's WM_NORMAL_HINTS give the position "
                  f"{position_hint(d, splash)}, not {hinted}")
            if kill_wm:
                kill_wm_once_main_is_framed(d, app)
                if kill_wm == "check reused":
                    reuse_check_window(d)
            if moves or removes:
                placed_on_primary(d, app, where)
            if moves:
                move_primary(d)
                watch.catch_up()
                check(watch.first(splash, "unmap") is None,
                      f"{where}: the splash went before the primary monitor was moved")
            if removes:
                left = remove_primary(d)
                watch.catch_up()
                check(watch.first(splash, "unmap") is None,
                      f"{where}: the splash went before the monitor was removed")
                where += f" (left: {left})"

            # The main window, once the window manager has framed it.
            if wm is None or kill_wm:
                window = wait_for_window(d, watch, app, MAIN_TITLE)
            else:
                window = wait_for_main(d, app)
            framed = wm is not None and not kill_wm
            frame_window = d.frame_window(window)
            try:
                wait_until(lambda: centred(d, outer_frame(d, window, framed)), SETTLE,
                           "the main window's outer frame to be centred")
            except AssertionError:
                pass  # reported with the gaps below
            watch.catch_up()
            outer = outer_frame(d, window, framed)
            g = gaps(d, outer)
            shown = [watch.first(frame_window, "map"), watch.first(window, "map")]
            gone = watch.first(splash, "unmap")
            check(None not in shown and gone is not None,
                  f"{where}: missed the hand-over: splash unmapped {gone}, main window "
                  f"and its frame mapped {shown}")
            mapped = max(shown)  # viewable once both are mapped
            # Moves are changes of position against the one where the frame first
            # showed the whole client.
            client = d.geometry(window)
            first = first_shown(watch, frame_window, window, (client.width, client.height))
            check(first is not None,
                  f"{where}: the main window's frame never showed its whole client: "
                  f"events {watch.recorded(window, frame_window)}")
            first_index, main_first = first
            moves_seen, start, positions, first_move = 0, main_first, [], None
            for i, t, x, y in watch.of(frame_window, "move"):
                if i > first_index and (x, y) != start:
                    moves_seen += 1
                    start = (x, y)
                    positions.append(start)
                    first_move = first_move or t
            # As the watcher received the events: a figure, not the server's time.
            shown_ms = "" if first_move is None else \
                f", the first {(first_move - watch.recorded()[first_index][0]) * 1000:.1f} ms " \
                f"after it showed"
            handover_ms = (mapped[1] - gone[1]) * 1000
            print(f"{where}: splash frame first mapped at {splash_first}, ended at "
                  f"{splash_outer[:2]}; main window frame first mapped at {main_first}, "
                  f"ended at {outer[:2]}, {outer[2]}x{outer[3]}, gaps left {g['left']} right "
                  f"{g['right']} top {g['top']} bottom {g['bottom']} (device px); splash "
                  f"unmapped to main window mapped {handover_ms:.1f} ms; moved "
                  f"{moves_seen} time(s) after mapping{shown_ms}", flush=True)
            check(centred(d, outer) and on_primary(d, outer),
                  f"{where}: outer frame not centred on the primary monitor: gaps {g}")
            allowed = allowed_moves(early, outer, d)
            check(moves_seen in allowed,
                  f"{where}: the frame moved {moves_seen} time(s) once mapped, not "
                  f"{' or '.join(map(str, sorted(allowed)))}: "
                  f"to {positions}; all {watch.of(frame_window, 'move')}, mapped {mapped}")
            # Centre gravity (kwin's) puts the frame's centre where the client's
            # is at the position given: the client centred by its own size.
            ax, ay, aw, ah = d.primary_area()
            hinted = (client.x, client.y) if hint_gravity(d, window) != CENTER_GRAVITY else \
                (ax + max(0, (aw - client.width) / 2), ay + max(0, (ah - client.height) / 2))
            given = position_hint(d, window)
            check(given is not None and abs(given[0] - hinted[0]) <= 1 and
                  abs(given[1] - hinted[1]) <= 1,
                  f"{where}: the main window's WM_NORMAL_HINTS give the position {given} "
                  f"(gravity {hint_gravity(d, window)}), not {hinted}")
        finally:
            watch.close()


def row_test(group, wm, scale, early, options):
    def test(executable, only=None):
        if only is not None and only != group:
            return None
        if wm is not None and not shutil.which(WINDOW_MANAGERS[wm][0][0]):
            return skip_row(f"{wm} is not installed")
        rest = {k: v for k, v in options.items() if k != "screens"}
        split = group in ("monitors", "monitors-mixed", "primary-moved", "monitor-removed")
        for screen in LAYOUTS if split else options.get("screens", SCREENS):
            run_screen(executable, wm, scale, early, rest, screen)
        return None

    by_wm = group in ("primary-moved", "monitor-removed")
    test.__name__ = (f"e2e_centring_{group.replace('-', '_')}"
                     f"{'_' + (wm or 'none') if by_wm else ''}_scale{scale}"
                     f"{''.join(map(str, options.get('factors', ())))}"
                     f"{'_check_reused' if options.get('kill_wm') == 'check reused' else ''}")
    return test


if __name__ == "__main__":
    only = sys.argv[2] if len(sys.argv) > 2 else None
    rows = [row_test(*row) for row in ROWS if only is None or row[0] == only]
    sys.exit(main(rows))
