#!/usr/bin/python3
"""The guide started as a hostile machine would start it.

Usage: e2e_hostile_start.py EXECUTABLE LIBRARY

Each row of the table below is one such start. It ends either in a working
guide (its main window comes, Ctrl+Q ends it with status 0) or in one clear
line on standard error and status 1, never a hang, a crash or an abort. Either
way nothing of the program is left on the screen afterwards, and no process it
started is left running (found by the mark the harness gives each run, not by
the display it used).
"""

import os
import random
import re
import shutil
import socket
import struct
import subprocess
import sys
import threading

from Xlib import X, Xatom, display as xdisplay

from harness import (Desktop, Failure, SPLASH_PATHS, SPLASH_SIZE, MAIN_CLIENT, check, main,
                     main_of, menu_bar_height, wait_for_main, wait_for_splash, wait_until)
from x_proxy import XProxy

NAME = "quorvane-guide"
LIBRARY = os.path.join("lib", "quorvane-guide", "libquorvane-guide.so")
WORKS = "works"  # the row's outcome: a working guide, ended by Ctrl+Q


class Run:
    """One start of the program on a desktop, with what the row needs around it."""

    def __init__(self, desktop, app):
        self.d, self.app = desktop, app
        self.after_main = None  # called once the main window is up, before Ctrl+Q
        self.cleanups = []  # called once the row is over, pass or fail


def ends_working(run):
    """The main window comes, and Ctrl+Q ends the guide with status 0."""
    d, app = run.d, run.app
    window = wait_for_main(d, app, timeout=15)
    if run.after_main:
        run.after_main(window)
    d.focus(window)
    d.keys("ctrl+q")
    return window


# -- the rows' own set-ups -------------------------------------------------------------

def closed_output(d, exe, env):
    """Standard output and error closed, and a toolkit warning due (no runtime
    directory): unmended, the X connection would take fd 1 and the warning would go
    into it."""
    return Run(d, d.launch("/bin/sh", args=("-c", 'exec "$0" >&- 2>&-', exe),
                           env={**env, "XDG_RUNTIME_DIR": None}))


def mapped_extent(library):
    """How far into the file the loader maps the library: the end of its last
    loaded segment (what follows, such as debugging data, is never mapped)."""
    out = subprocess.run(["readelf", "-lW", library], capture_output=True, text=True,
                         check=True).stdout
    ends = [int(m.group(1), 16) + int(m.group(2), 16)
            for m in re.finditer(r"^\s*LOAD\s+(0x[0-9a-f]+)\s+\S+\s+\S+\s+(0x[0-9a-f]+)", out,
                                 re.MULTILINE)]
    check(ends, f"no loaded segment in {library}:\n{out}")
    return max(ends)


def cut_library(keep):
    """The private library cut short, inside what the loader maps: keep is how many
    bytes stay, counted back from the end of the mapped part when negative, a share
    of it when a fraction."""
    def start(d, exe, env):
        launcher = os.path.join(d.tmp, "bin", NAME)
        os.makedirs(os.path.dirname(os.path.join(d.tmp, "bin", LIBRARY)))
        shutil.copy2(exe, launcher)
        with open(library_file, "rb") as f:
            data = f.read()
        extent = mapped_extent(library_file)
        size = int(extent * keep) if isinstance(keep, float) else keep % extent
        with open(os.path.join(d.tmp, "bin", LIBRARY), "wb") as f:
            f.write(data[:size])
        return Run(d, d.launch(launcher, env=env))
    return start


def answer_into(argument, redirect):
    """--help or --version with standard output on a full disk or closed."""
    def start(d, exe, env):
        return Run(d, d.launch("/bin/sh", args=("-c", f'exec "$0" {argument} {redirect}', exe),
                               env=env))
    return start


def display_screen(screen):
    def start(d, exe, env):
        return Run(d, d.launch(exe, env={**env, "DISPLAY": f"{d.env['DISPLAY']}.{screen}"}))
    return start


# What a terminal acts on: an xterm title sequence, a newline and a lone C1 byte
# (os.fsencode turns the surrogate into the byte 0x9b).
HOSTILE = "\x1b]0;owned\x07:99\n\udc9b"
HOSTILE_SHOWN = r"\\e\]0;owned\\a:99\\n\\x9b"


def hostile(variable, **others):
    """The variable set to HOSTILE (others as given, None to unset): the line that
    quotes it shows it escaped."""
    def start(d, exe, env):
        return Run(d, d.launch(exe, env={**env, **others, variable: HOSTILE}))
    return start


def fill_server(d, free):
    """Connections that take every client slot of the X server but free."""
    fillers = []
    while True:
        try:
            fillers.append(xdisplay.Display(d.env["DISPLAY"]))
        except Exception:
            break
    check(len(fillers) > 10, f"only {len(fillers)} connections filled the server")
    for _ in range(free):
        fillers.pop().close()
    return fillers


def one_client_slot(d, exe, env):
    """Every client slot of the X server taken but one (the server takes 64)."""
    fillers = fill_server(d, 1)
    run = Run(d, d.launch(exe, env=env))
    run.fillers = fillers

    def release(_window):  # room for the keys that end the guide
        for c in fillers:
            c.close()
        fillers.clear()
    run.after_main = release
    return run


def open_files(soft, hard):
    """Started with RLIMIT_NOFILE soft and hard so (prlimit runs the program in
    its own place)."""
    def start(d, exe, env):
        return Run(d, d.launch(exe, wrapper=("prlimit", f"--nofile={soft}:{hard}", "--"),
                               env=env))
    return start


def slot_race(starts):
    """Two client slots left, and another client taking one now and then, for a
    few milliseconds: each of starts starts ends in a main window (ended here) or
    in one of the lines for a full server. The row's own start comes after,
    with the slots given back."""
    def start(d, exe, env):
        fillers = fill_server(d, 2)
        stop = threading.Event()

        def take_one_now_and_then():
            while not stop.is_set():
                try:
                    xdisplay.Display(d.env["DISPLAY"]).close()
                except Exception:
                    pass
                stop.wait(random.uniform(0, 0.005))
        taker = threading.Thread(target=take_one_now_and_then, daemon=True)
        taker.start()
        outcomes = []
        try:
            for n in range(starts):
                app = d.launch(exe, env=env)
                wait_until(lambda: not app.alive() or main_of(d, app), 15,
                           f"start {n + 1}: the main window or the program's end")
                if app.alive():
                    app.end()
                    outcomes.append("works")
                    continue
                status = app.wait_exit(1)
                check(status == 1 and re.fullmatch(SLOTS_TAKEN + r"\n", app.output()),
                      f"start {n + 1}: status {status}:\n{app.output()}")
                outcomes.append("line")
        finally:
            stop.set()
            taker.join()
            for c in fillers:
                c.close()
        print(f"  {outcomes.count('works')} of {starts} starts worked, the others gave the line")
        return Run(d, d.launch(exe, env=env))
    return start


def killed_splash(d, exe, env):
    """The splash's client killed (xkill) while it shows."""
    run = Run(d, d.launch(exe, env=env))
    splash = wait_for_splash(d, run.app)
    d._window(splash).kill_client()
    d.x.sync()
    return run


def empty_bus_address(d, exe, env):
    return Run(d, d.launch(exe, env={**env, "DBUS_SESSION_BUS_ADDRESS": ""}))


def empty_argv0(d, exe, env):
    run = Run(d, d.launch(exe, env=env, argv0=""))

    def same_class(window):
        want = f'"{NAME}", "org.quorvane.guide"'
        check(d.prop(window, "WM_CLASS") == want,
              f"the main window's WM_CLASS is {d.prop(window, 'WM_CLASS')}, not {want}")
    run.after_main = same_class
    return run


def on_the_screen(d, what, window, asked=False):
    """The window's client area lies within the X screen (the frame may overhang);
    asked: the place the program asks for in WM_NORMAL_HINTS, not where it is."""
    g = d.geometry(window)
    if asked:
        hints = d.cardinals(window, "WM_NORMAL_HINTS")
        check(hints and hints[0] & (1 | 4), f"the {what} asks for no position: {hints}")
        signed = lambda v: v - (1 << 32) if v >= 1 << 31 else v
        g.x, g.y = signed(hints[1]), signed(hints[2])
    x, y, w, h = getattr(d, "within", (0, 0, d.width, d.height))
    check(g.x >= x and g.y >= y and g.x + g.width <= x + w and g.y + g.height <= y + h,
          f"the {what} is off the {w}x{h}+{x}+{y} it belongs on: {g}")


def both_on_the_screen(run, main_asked=False):
    """The splash and then the main window come on the screen."""
    d = run.d
    on_the_screen(d, "splash", wait_for_splash(d, run.app, timeout=15))
    before = run.after_main
    def main_too(window):
        if before:
            before(window)
        on_the_screen(d, "main window", window, main_asked)
    run.after_main = main_too
    return run


def monitors(primary, *others, main_asked=False, within=None):
    """RandR monitors set so, geometries in xrandr's form: the first primary, in
    place of the screen's own. main_asked: the main window is judged by the
    place it asks for; within: x, y, width, height both windows must lie in
    (the screen where not given)."""
    def start(d, exe, env):
        if within:
            d.within = within
        d.run("xrandr", "--setmonitor", "*m0", primary, "screen")
        for n, geometry in enumerate(others, 1):
            d.run("xrandr", "--setmonitor", f"m{n}", geometry, "none")
        return both_on_the_screen(Run(d, d.launch(exe, env=env)), main_asked)
    return start


class ClosingWaylandSocket:
    """A socket where a Wayland compositor's would be that accepts each
    connection, says nothing, and closes it 0.1 to 0.3 s later."""

    def __init__(self, path):
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(16)
        self.accepted = 0
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            self.accepted += 1
            # Each its own timer: the close is the fixture's behaviour, not a wait.
            threading.Timer(random.uniform(0.1, 0.3), conn.close).start()

    def close(self):
        self.listener.close()


class AnsweringOnceWaylandSocket(ClosingWaylandSocket):
    """A compositor's socket that answers the round trip of every other
    connection that asks for one (a wl_compositor among its globals, then the
    sync's done) and closes the others once they asked, at once or up to 0.3 s
    later: the guide's own check finds a compositor, and the toolkit's
    connection, made next, breaks."""

    def __init__(self, path):
        self.asked = 0
        self.lock = threading.Lock()
        super().__init__(path)

    def _accept(self):
        while True:
            try:
                conn, _ = self.listener.accept()
            except OSError:
                return
            self.accepted += 1
            threading.Thread(target=self._serve, args=(conn,), daemon=True).start()

    def _serve(self, conn):
        def message(obj, opcode, body):
            return struct.pack("<II", obj, (8 + len(body)) << 16 | opcode) + body
        asked = b""
        # get_registry (new id 2) and sync (new id 3): twelve bytes each. A
        # connection that only looks whether the socket accepts asks nothing.
        while len(asked) < 24:
            got = conn.recv(24 - len(asked))
            if not got:
                conn.close()
                return
            asked += got
        with self.lock:
            self.asked += 1
            answer = self.asked % 2 == 1
        if not answer:
            threading.Timer(random.choice([0, random.uniform(0, 0.3)]), conn.close).start()
            return
        name = b"wl_compositor\0"
        name += b"\0" * (-len(name) % 4)
        with conn:
            conn.sendall(message(2, 0, struct.pack("<II", 1, len(b"wl_compositor") + 1) + name +
                                 struct.pack("<I", 4)) +
                         message(3, 0, struct.pack("<I", 1)))
            conn.recv(64)  # until the client hangs up


def fake_compositor(fake_class, name, line, starts, lied):
    """Only a Wayland display named, its socket a fake_class at name: starts
    times, all but the last judged here (status 1 and line alone), the last by
    the row; the fake lied once lied(fake, starts)."""
    def start(d, exe, env):
        fake = fake_class(os.path.join(d.runtime, name))
        wayland = {**env, "DISPLAY": None, "WAYLAND_DISPLAY": name}
        for n in range(starts - 1):
            app = d.launch(exe, env=wayland)
            status = app.wait_exit(15)
            check(status == 1 and re.fullmatch(line() + r"\n", app.output()),
                  f"start {n + 1}: status {status}:\n{app.output()}")
        run = Run(d, d.launch(exe, env=wayland))
        run.cleanups.append(fake.close)
        run.lied = lambda: lied(fake, starts)
        return run
    return start


def wayland_answering_once(starts):
    """A compositor that passes the guide's check and then closes the
    toolkit's connection."""
    return fake_compositor(AnsweringOnceWaylandSocket, "wayland-once", lambda: ONCE_LINE, starts,
                           lambda fake, n: fake.asked >= 2 * n)


def closing_wayland_socket(starts):
    """A socket that accepts and closes (the toolkit went on to its first
    window in some of the starts before the guide's own check)."""
    return fake_compositor(ClosingWaylandSocket, "wayland-closing", lambda: CLOSING_LINE, starts,
                           lambda fake, n: fake.accepted >= n)


def small_monitor(geometry, area):
    """The only RandR monitor smaller than the main window (xrandr's form, and
    x, y, width, height): the main window's frame, as the window manager put it,
    keeps its top-left corner and so its title bar on the monitor."""
    def start(d, exe, env):
        d.run("xrandr", "--setmonitor", "*m0", geometry, "screen")
        run = Run(d, d.launch(exe, env=env))
        x, y, w, h = area

        def title_bar_on_the_monitor(window):
            client = d.geometry(window)
            check(client.width > w and client.height > h,
                  f"the main window {client} fits on the {w}x{h} monitor: nothing to show")
            frame = d.geometry(d.frame_window(window))
            top = d.frame_extents(window)[2]
            check(x <= frame.x < x + w and y <= frame.y and frame.y + top <= y + h,
                  f"the main window's frame {frame} (title bar {top} high) is not at the "
                  f"top-left of the {w}x{h}+{x}+{y} monitor")
        run.after_main = title_bar_on_the_monitor
        return run
    return start


RANDR_GET_MONITORS = 42  # the request's minor opcode


def monitor_count_lie(count):
    """The program's X server, through a proxy, says count monitors in every
    GetMonitors reply, the reply's length left as it is."""
    def start(d, exe, env):
        randr = d.x.query_extension("RANDR").major_opcode

        def rewrite(major, minor, reply):
            if major != randr or minor != RANDR_GET_MONITORS:
                return reply
            return reply[:12] + struct.pack("<I", count) + reply[16:]
        proxy = XProxy(d.env["DISPLAY"], rewrite)
        run = Run(d, d.launch(exe, env={**env, "DISPLAY": proxy.display}))
        run.cleanups.append(proxy.close)
        run.lied = lambda: proxy.rewritten > 0
        return run
    return start


def set_resources(d, data):
    """RESOURCE_MANAGER on the root, in pieces that each fit in one request."""
    atom = d.x.intern_atom("RESOURCE_MANAGER")
    step = 60000
    d.root.change_property(atom, Xatom.STRING, 8, data[:step])
    for at in range(step, len(data), step):
        d.root.change_property(atom, Xatom.STRING, 8, data[at:at + step], mode=X.PropModeAppend)
    d.x.sync()


def resources(data):
    def start(d, exe, env):
        set_resources(d, data)
        return Run(d, d.launch(exe, env=env))
    return start


def scale_factor(value):
    def start(d, exe, env):
        return Run(d, d.launch(exe, env={**env, "QT_SCALE_FACTOR": value}))
    return start


def xft_dpi(resources, factor=None):
    """The root's resources set so before the start (and QT_SCALE_FACTOR to factor):
    the splash and the main window must come at one scale, the toolkit's."""
    def start(d, exe, env):
        set_resources(d, resources)
        extra = {"QT_SCALE_FACTOR": factor} if factor else {}
        run = Run(d, d.launch(exe, env={**env, **extra}))
        splash = wait_for_splash(d, run.app, timeout=15)
        g = d.geometry(splash)
        run.splash_scale = (g.width / SPLASH_SIZE[0], g.height / SPLASH_SIZE[1])

        def same_scale(window):
            w = d.geometry(window)
            scale = w.width / MAIN_CLIENT[0]
            check(run.splash_scale == (scale, scale),
                  f"splash at {run.splash_scale}, main window at {scale} (its client "
                  f"{w.width} wide, menu bar {menu_bar_height(d, window)})")
        run.after_main = same_scale
        return run
    return start


# -- the table ---------------------------------------------------------------------------
# (row, splash paths it runs on, desktop settings, start, the outcome: WORKS, or the
# line on standard error as a pattern)

ALL = [p for p, _ in SPLASH_PATHS]
CUT = r"quorvane-guide: cannot load the guide's library: \S+: the file is cut short: " \
      r"it has \d+ bytes of \d+"
NO_SCREEN = r'quorvane-guide: the X display ":\d+\.{screen}" names a screen its X server ' \
            r"does not have"
SLOTS_TAKEN = r'quorvane-guide: the X server at ":\d+" accepts no more clients: (the guide ' \
              r"needs two connections while its splash shows|another client took the last " \
              r"one as the guide started)"
CLOSING_LINE = r'quorvane-guide: no Wayland compositor answers at "\S+/wayland-closing": the ' \
               r"guide needs a running Wayland compositor or an X11 display"
ONCE_LINE = r'quorvane-guide: the Wayland compositor at "\S+/wayland-once" closed the guide\'s ' \
            r"connection as the guide started"
FULL = "quorvane-guide: cannot write the {what}: No space left on device"
CLOSED = "quorvane-guide: cannot write the {what}: Bad file descriptor"
# The toolkit's two ways of saying its X11 connection broke: its event loop's
# own check, or Xlib's I/O error handler, whichever meets the broken connection
# first (the handler's line, then Xlib's own two, each ending in \r\n).
TOOLKIT_CONNECTION_BROKE = (
    r"(?:The X11 connection broke \(error \d\)\. Did the X11 server die\?"
    r"|The X11 connection broke: I/O error \(code \d\)\n"
    r"XIO:  fatal IO error \d+ \([^)\n]*\) on X server \"[^\"\n]*\"\r\n"
    r"      after \d+ requests \(\d+ known processed\) with \d+ events remaining\.\r)")
ROWS = [
    ("stdout and stderr closed, XDG_RUNTIME_DIR unset", ALL, {}, closed_output, WORKS),
    ("library cut to 1000 bytes", ["xcb"], {}, cut_library(1000), CUT),
    ("library cut to half its mapped part", ["xcb"], {}, cut_library(0.5), CUT),
    ("library's mapped part one byte short", ["xcb"], {}, cut_library(-1), CUT),
    ("DISPLAY=:N.-1", ALL, {}, display_screen(-1), NO_SCREEN.format(screen="-1")),
    ("DISPLAY=:N.1, one screen", ALL, {}, display_screen(1), NO_SCREEN.format(screen="1")),
    ("DISPLAY with control bytes", ["xcb"], {}, hostile("DISPLAY"),
     rf'quorvane-guide: cannot open the X display "{HOSTILE_SHOWN}": the guide needs a running '
     r"X11 display \(or a Wayland session\)"),
    ("WAYLAND_DISPLAY with control bytes, no DISPLAY", ["toolkit"], {},
     hostile("WAYLAND_DISPLAY", DISPLAY=None),
     rf'quorvane-guide: no Wayland compositor answers at "\S+/{HOSTILE_SHOWN}": the guide '
     r"needs a running Wayland compositor or an X11 display"),
    ("Wayland socket that accepts and closes, 10 starts", ["xcb"], {}, closing_wayland_socket(10),
     CLOSING_LINE),
    ("Wayland compositor that closes the toolkit's connection, 10 starts", ["xcb"], {},
     wayland_answering_once(10), ONCE_LINE),
    ("one X client slot left", ["xcb"], {"xvfb_args": ["-maxclients", "64"]}, one_client_slot,
     r'quorvane-guide: the X server at ":\d+" accepts no more clients: the guide needs two '
     r"connections while its splash shows"),
    ("one X client slot left", ["toolkit"], {"xvfb_args": ["-maxclients", "64"]},
     one_client_slot, WORKS),
    # Below what the guide needs, the toolkit's parts fail each in its own way
    # (GLib's abort at 7, a display that seems gone at 5, one full at 6).
    *[(f"RLIMIT_NOFILE {limit}", ALL, {}, open_files(limit, limit),
       rf"quorvane-guide: the limit on open files \(RLIMIT_NOFILE\) is {limit} and cannot be "
       r"raised: the guide needs 20 \(ulimit -n 20\)") for limit in (5, 6, 7)],
    ("RLIMIT_NOFILE 5, hard limit 64", ALL, {}, open_files(5, 64), WORKS),
    ("two X client slots left, one taken now and then, 12 starts", ["xcb"],
     {"xvfb_args": ["-maxclients", "64"]}, slot_race(12), WORKS),
    ("xkill on the splash", ["xcb"], {}, killed_splash,
     r"quorvane-guide: the splash window's X11 connection broke: the X server closed it or "
     r"is gone"),
    ("xkill on the splash", ["toolkit"], {}, killed_splash, TOOLKIT_CONNECTION_BROKE),
    ("DBUS_SESSION_BUS_ADDRESS empty, no bus", ALL, {"dbus": None}, empty_bus_address, WORKS),
    ("empty argv[0]", ALL, {}, empty_argv0, WORKS),
    ("--version into /dev/full", ["xcb"], {}, answer_into("--version", ">/dev/full"),
     FULL.format(what="version")),
    ("--help into /dev/full", ["xcb"], {}, answer_into("--help", ">/dev/full"),
     FULL.format(what="help")),
    ("--version, stdout closed", ["xcb"], {}, answer_into("--version", ">&-"),
     CLOSED.format(what="version")),
    ("--help, stdout closed", ["xcb"], {}, answer_into("--help", ">&-"),
     CLOSED.format(what="help")),
    # The toolkit takes the last Xft.dpi, and reads the whole of the resources.
    ("Xft.dpi named twice", ALL, {}, xft_dpi(b"Xft.dpi:\t96\nXft.dpi:\t192\n"), WORKS),
    ("Xft.dpi past 256 KB of resources", ALL, {},
     xft_dpi(b"!" * (300 * 1024) + b"\nXft.dpi:\t192\n"), WORKS),
    # No monitor is taken beyond the screen. (openbox itself keeps a window on
    # some monitor: the one off the screen has one beside it on the screen.)
    ("Xft.dpi 192 and a vertical tab", ALL, {}, xft_dpi(b"Xft.dpi:\t192\v\n"), WORKS),
    ("Xft.dpi a form feed and 192", ALL, {}, xft_dpi(b"Xft.dpi:\t\f192\n"), WORKS),
    ("QT_SCALE_FACTOR 0x2: no number, scale 1", ALL, {}, xft_dpi(b"", factor="0x2"), WORKS),
    *[(f"QT_SCALE_FACTOR {value}", ALL, {}, scale_factor(value),
       rf'quorvane-guide: QT_SCALE_FACTOR "{re.escape(value)}" is no scale a display can use: '
       r"it takes a number from 0\.005319 to 81\.51")
      for value in ("0", "nan", "inf", "1e9", "1e-9", "-1")],
    # Where the toolkit shows the splash, the launcher reads no resources: the
    # library does, once the toolkit runs on X11.
    ("Xft.dpi 100000", ALL, {}, resources(b"Xft.dpi:\t100000\n"),
     r"quorvane-guide: Xft.dpi 100000 in the X server's resources is no scale a display can "
     r"use: with QT_SCALE_FACTOR it must make a scale from 0\.005319 to 81\.51"),
    ("primary RandR monitor off the screen", ALL, {},
     monitors("1024/271x768/203+5000+5000", "1024/271x768/203+0+0"), WORKS),
    # openbox itself moves a framed window to -40, -13 on such a monitor: the main
    # window is judged by the place it asks for.
    # The one monitor smaller than the screen: both windows on it, not centred on
    # the whole screen.
    ("one RandR monitor 1024x768 on a 2048x768 screen", ALL, {"width": 2048},
     monitors("1024/271x768/203+0+0", within=(0, 0, 1024, 768)), WORKS),
    ("RandR monitor 65535x65535", ALL, {},
     monitors("65535/1000x65535/1000+0+0", main_asked=True), WORKS),
    # Larger than its monitor, the window overhangs on the right and at the bottom
    # only: its title bar stays where the mouse can reach it. icewm keeps the
    # place the program asks for; openbox puts such a window's client area at the
    # monitor's corner, its title bar above the screen, and the program moves it.
    ("RandR monitor 320x240, smaller than the main window", ALL, {"wm": "icewm"},
     small_monitor("320/85x240/64+0+0", (0, 0, 320, 240)), WORKS),
    ("RandR monitor 320x240, smaller than the main window, openbox", ["xcb"], {},
     small_monitor("320/85x240/64+0+0", (0, 0, 320, 240)), WORKS),
    # The toolkit would walk a million monitors' worth of what lies past the reply.
    ("GetMonitors claims 1,000,000 monitors", ALL, {}, monitor_count_lie(1_000_000),
     r'quorvane-guide: the X server at ":\d+" sends a RandR monitor list that claims more '
     r"monitors than its reply holds"),
]
library_file = None  # the private library, from the command line


# The toolkit's path is forced by naming Wayland first (harness.SPLASH_PATHS): the
# toolkit's lines about the Wayland it does not find belong to that, not to the row.
FORCED_PATH = re.compile(r"^.*(wl_display|platform plugin \"wayland\").*\n", re.MULTILINE)


def row_outcome(exe, settings, start, outcome, env):
    with Desktop(**settings) as d:
        run = start(d, exe, env)
        app = run.app
        try:
            if outcome == WORKS:
                ends_working(run)
                status = app.wait_exit(15)
                check(status == 0, f"exit status {status}:\n{app.output()}")
            else:
                try:
                    status = app.wait_exit(15)
                except Failure:
                    raise Failure(f"still running after 15 s:\n{app.output()}") from None
                output = FORCED_PATH.sub("", app.output())
                check(status == 1, f"exit status {status}, not 1:\n{output}")
                check(re.fullmatch(outcome + r"\n", output),
                      f"standard error is not {outcome!r}:\n{output!r}")
                check(getattr(run, "lied", lambda: True)(), "the fixture was never reached")
            left_on_screen = d.visible_windows(app)
            check(not left_on_screen, f"windows left on the screen: {left_on_screen}")
            try:
                wait_until(lambda: not app.processes(), 3, "the program's processes to end")
            except Failure:
                raise Failure(f"processes left: {app.processes()}") from None
        finally:
            for c in getattr(run, "fillers", []):
                c.close()
            for cleanup in run.cleanups:
                cleanup()
        print(f"  status {status}: {FORCED_PATH.sub('', app.output()).strip()!r}")


def tests():
    found = []
    for row, paths, settings, start, outcome in ROWS:
        for path, env in SPLASH_PATHS:
            if path not in paths:
                continue

            def test(exe, library, _s=settings, _start=start, _o=outcome, _env=env):
                global library_file
                library_file = library
                return row_outcome(exe, _s, _start, _o, _env)
            test.__name__ = f"e2e_hostile_start[{row}, {path}]"
            found.append(test)
    return found


if __name__ == "__main__":
    # QUORVANE_ROWS, a pattern, runs only the rows whose names match it.
    only = re.compile(os.environ.get("QUORVANE_ROWS", ""))
    sys.exit(main([t for t in tests() if only.search(t.__name__)]))
