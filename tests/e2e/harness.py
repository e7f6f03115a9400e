"""A private desktop for end-to-end runs of the guide.

Each run gets its own X server (Xvfb on a free display), window manager
(openbox, icewm or fluxbox), D-Bus session bus and XDG_RUNTIME_DIR, and ends
every process it started, whatever happens. The program is watched only from
outside: window properties, geometry, input sent through the X server,
screenshots and its exit status.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

from Xlib import XK, X, display as xdisplay, error as xerror
from Xlib.ext import xtest

# SKIP is CTest's SKIP_RETURN_CODE for these tests; a row that cannot run here
# returns skip_row(reason), which fails it in the project's own runs.
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from require import SKIP, Unmet, skip_row  # noqa: E402,F401

POLL = 0.01


class Failure(AssertionError):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def wait_until(predicate, timeout, what):
    """Polls predicate until it returns a true value; returns that value."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"timed out after {timeout:.1f} s waiting for {what}")
        time.sleep(POLL)


def stays(predicate, duration, what):
    """Polls predicate for duration seconds; fails as soon as it turns false."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not predicate():
            raise Failure(f"no longer true: {what}")
        time.sleep(POLL)


def _end_group(proc, grace=3.0):
    """Ends a process started in its own session, and everything it started."""
    if proc is None:
        return
    # A termination request first; whatever of the group is left is then killed.
    for signum in (signal.SIGTERM, signal.SIGKILL):
        try:
            os.killpg(proc.pid, signum)
        except ProcessLookupError:
            pass
        try:
            proc.wait(timeout=grace)
        except subprocess.TimeoutExpired:
            pass


def _children(pid):
    """Every descendant of a process, nearest first."""
    found, queue = [], [pid]
    while queue:
        parent = queue.pop(0)
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                kids = [int(k) for k in f.read().split()]
        except OSError:
            kids = []
        found += kids
        queue += kids
    return found


class Geometry:
    def __init__(self, x, y, width, height, viewable, override_redirect):
        self.x, self.y, self.width, self.height = x, y, width, height
        self.viewable = viewable
        self.override_redirect = override_redirect

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


# The variable that marks every process a test started as the program or that
# the program started in turn (a bus that libdbus launches, say): each run of
# the program gets a value of its own, which its children inherit.
MARK = "QUORVANE_E2E_RUN"
_runs = 0


class App:
    """The program under test, started in its own process group."""

    def __init__(self, desktop, argv, log, executable, wrapped, env=None, argv0=None):
        global _runs
        _runs += 1
        self.desktop = desktop
        self.executable = os.path.realpath(executable)
        self.wrapped = wrapped
        self._pid = None
        self.log_path = log
        self.mark = f"{os.getpid()}.{_runs}.{time.monotonic_ns()}"
        env = {k: v for k, v in (env or desktop.env).items() if v is not None}
        env[MARK] = self.mark
        self.started = time.monotonic()
        with open(log, "wb") as out:
            # argv0, if given, is the program's argv[0] in place of its path.
            self.proc = subprocess.Popen(
                argv if argv0 is None else [argv0, *argv[1:]], env=env,
                stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                start_new_session=True, cwd=desktop.home,
                executable=None if argv0 is None else argv[0])

    @property
    def pid(self):
        """The program's own process: the one started, or under a wrapper that runs it
        as a child (strace), that child."""
        if self._pid is None:
            if not self.wrapped:
                self._pid = self.proc.pid
            else:
                for child in _children(self.proc.pid):
                    try:
                        if os.readlink(f"/proc/{child}/exe") == self.executable:
                            self._pid = child
                            break
                    except OSError:
                        pass
                if self._pid is None:
                    return self.proc.pid  # not started yet
        return self._pid

    def alive(self):
        return self.proc.poll() is None

    def elapsed(self):
        return time.monotonic() - self.started

    def wait_exit(self, timeout):
        wait_until(lambda: not self.alive(), timeout, "the program to exit")
        return self.proc.returncode

    def output(self):
        with open(self.log_path, "rb") as f:
            return f.read().decode(errors="replace")

    def end(self):
        _end_group(self.proc)
        for pid in self.processes():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass

    def processes(self):
        """Pids and command lines of the processes that carry this run's mark: the
        program and whatever it started, wherever they went (a daemon that left
        the program's process group and session too)."""
        return processes_with(f"{MARK}={self.mark}")


def processes_with(variable):
    """Pids and command lines of the processes (this one left out) whose
    environment holds `variable`, an entry such as "HOME=/tmp/x"."""
    wanted = variable.encode()
    found = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) == os.getpid():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                if wanted not in f.read().split(b"\0"):
                    continue
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdline = f.read().split(b"\0")
        except OSError:
            continue  # gone, or a kernel thread
        found[int(entry)] = b" ".join(cmdline).decode(errors="replace").strip()
    return found


# The window managers a desktop can run, by name: how each is started, and the
# settings it reads from the home directory. icewm by default pulls a window that
# overhangs the screen back onto it; a desktop shows the program's own placement.
WINDOW_MANAGERS = {
    "openbox": (["openbox", "--sm-disable"], {}),
    "icewm": (["icewm"], {".icewm/preferences": "LimitPosition=0\n"}),
    "fluxbox": (["fluxbox"], {}),
    # GNOME's window manager in its X11 mode and Xfce's, without compositing.
    "mutter": (["mutter", "--x11", "--replace", "--sm-disable"], {}),
    "xfwm4": (["xfwm4", "--compositor=off", "--sm-client-disable"], {}),
    # KDE's window manager on X11, without compositing: KWIN_COMPOSE=N (in
    # WINDOW_MANAGER_ENV) and its own setting both say so. It draws no frame
    # without its Breeze decoration (kwin-style-breeze).
    "kwin": (["kwin_x11", "--replace"],
             {".config/kwinrc": "[Compositing]\nEnabled=false\n"}),
}
# What a window manager's environment has beyond the desktop's.
WINDOW_MANAGER_ENV = {"kwin": {"KWIN_COMPOSE": "N"}}


class Desktop:
    """Xvfb + a window manager (openbox unless wm names another of WINDOW_MANAGERS,
    none for wm=None) + a session bus in a scratch directory. dbus: True starts a session bus, False
    disables the bus, None leaves the display with none at all, as a bare X session
    has. a11y: True also starts at-spi's accessibility bus and has Qt programs show
    their widget tree on it. xvfb_args are added to the X server's command line."""

    def __init__(self, width=1024, height=768, dbus=True, wm="openbox", a11y=False,
                 openbox_center=True, monitors=None, depth=24, weston=None, xvfb_args=()):
        self.width, self.height = width, height
        self.xvfb_args = list(xvfb_args)
        self.weston = weston  # None, "headless" or "nested": see _start_weston
        self.nested_margin = 64 if weston == "nested" else 0
        self.depth = depth  # 8 gives a PseudoColor screen
        self._init_placement(openbox_center, monitors)
        self.wm = wm
        self.use_dbus = dbus
        self.use_a11y = a11y
        self.procs = []
        self.apps = []
        self.x = None  # the harness's own connection to the X server
        self._atoms = {}
        self._atom_names = {}
        self.tmp = tempfile.mkdtemp(prefix="quorvane-e2e-")
        self.home = os.path.join(self.tmp, "home")
        self.runtime = os.path.join(self.tmp, "runtime")
        os.mkdir(self.home)
        os.mkdir(self.runtime, 0o700)
        os.chmod(self.runtime, 0o700)
        self.env = {
            "PATH": "/usr/bin:/bin",
            "HOME": self.home,
            "XDG_RUNTIME_DIR": self.runtime,
            "LANG": "C.UTF-8",
        }
        for key in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
            if key in os.environ:
                self.env[key] = os.environ[key]

    # -- life cycle ---------------------------------------------------------

    def __enter__(self):
        try:
            if self.weston == "headless":
                self._start_weston()
            else:
                self._start_x()
                self._start_weston()
            self._start_monitors()
            self._start_dbus()
            self._start_a11y()
            self._start_wm()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False

    def _spawn(self, argv, log=None, **kw):
        """Starts a process in its own session; log names a file in the scratch
        directory for its output."""
        if log is not None:
            with open(os.path.join(self.tmp, log), "wb") as out:
                return self._spawn(argv, stdout=out, stderr=out, **kw)
        kw.setdefault("env", self.env)
        proc = subprocess.Popen(argv, stdin=subprocess.DEVNULL, start_new_session=True, **kw)
        self.procs.append(proc)
        return proc

    def _start_x(self):
        read_fd, write_fd = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write_fd), "-screen", "0",
                     f"{self.width + self.nested_margin}x{self.height + self.nested_margin}"
                     f"x{self.depth}", "-nolisten", "tcp", "-noreset",
                     *self.xvfb_args],
                    log="xvfb.log", pass_fds=(write_fd,))
        os.close(write_fd)
        data = b""
        deadline = time.monotonic() + 20
        os.set_blocking(read_fd, False)
        while not data.endswith(b"\n"):
            try:
                chunk = os.read(read_fd, 64)
                if chunk == b"":
                    break
                data += chunk
            except BlockingIOError:
                pass
            check(time.monotonic() < deadline, "Xvfb did not report its display")
            time.sleep(POLL)
        os.close(read_fd)
        check(data.strip().isdigit(), f"Xvfb gave no display number: {data!r}")
        self.env["DISPLAY"] = ":" + data.strip().decode()
        self.x = xdisplay.Display(self.env["DISPLAY"])
        self.root = self.x.screen().root
        # The server's first synthetic key event switches its keyboard to the test
        # device, and every client is told the key mapping changed. Done now, before the
        # window manager runs: it would otherwise regrab its keys just as a test's first
        # key comes, and could miss that key (Alt+F4, say).
        shift = self.x.keysym_to_keycode(XK.XK_Shift_L)
        xtest.fake_input(self.x, X.KeyPress, shift)
        xtest.fake_input(self.x, X.KeyRelease, shift)
        self.x.sync()

    def _start_dbus(self):
        if self.use_dbus is None:
            return
        if not self.use_dbus:
            self.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
            return
        bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address"],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        line = bus.stdout.readline().decode().strip()
        check(line, "dbus-daemon printed no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = line

    def _start_a11y(self):
        if not self.use_a11y:
            return
        check(self.use_dbus is True, "the accessibility bus is found through a session bus")
        # The launcher starts the accessibility bus, whose registry daemon comes on demand;
        # all of them stay in the launcher's process group.
        self._spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                    log="at-spi.log")
        wait_until(lambda: "true" in self.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
            "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"),
            20, "at-spi's bus launcher on the session bus")
        # Qt shows its tree only while the bus says a screen reader is on, unless told to.
        self.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"

    def _start_wm(self):
        wm = self.wm
        if wm is None:
            return  # a bare X session: nothing manages or frames the windows
        argv, settings = WINDOW_MANAGERS[wm]
        settings = {**settings, **self._placement_settings(wm)}
        for path, text in settings.items():
            os.makedirs(os.path.dirname(os.path.join(self.home, path)), exist_ok=True)
            with open(os.path.join(self.home, path), "w") as f:
                f.write(text)
        self._spawn(argv, log=f"{wm}.log", env={**self.env, **WINDOW_MANAGER_ENV.get(wm, {})})
        wait_until(lambda: "window id #" in self.xprop_root("_NET_SUPPORTING_WM_CHECK"), 20,
                   f"{wm} to set _NET_SUPPORTING_WM_CHECK")
        self._wait_until_managing(wm)

    # -- placement: openbox's own centring, RandR monitors --------------------
    #
    # openbox_center=False runs openbox with <center>no</center>: a window that
    # asks for no position is then put at the top-left of the free area, so only
    # the program's own placement centres it. monitors, a list of (width, height,
    # x, y) with the primary one first or marked by primary=index, splits the X
    # screen into RandR 1.5 monitors (xrandr --setmonitor); the screen is then
    # their bounding box. Xvfb runs with -noreset, which keeps them.

    def _init_placement(self, openbox_center, monitors, primary=0):
        self.openbox_center = openbox_center
        self.monitors = None
        self.primary_monitor = None
        if monitors:
            if isinstance(monitors, dict):
                primary, monitors = monitors["primary"], monitors["monitors"]
            self.monitors = [tuple(m) for m in monitors]
            self.primary_monitor = self.monitors[primary]
            self.width = max(x + w for w, h, x, y in self.monitors)
            self.height = max(y + h for w, h, x, y in self.monitors)

    def _placement_settings(self, wm):
        if wm != "openbox" or self.openbox_center:
            return {}
        with open("/etc/xdg/openbox/rc.xml") as f:
            rc = f.read()
        check("<center>yes</center>" in rc, "openbox's rc.xml has no <center>yes</center>")
        return {".config/openbox/rc.xml": rc.replace("<center>yes</center>",
                                                     "<center>no</center>", 1)}

    def _start_monitors(self):
        if not self.monitors:
            return
        # The first monitor takes over the screen's one output, whose own monitor
        # would otherwise span the whole screen beside them.
        for n, (w, h, x, y) in enumerate(self.monitors):
            name = ("*" if (w, h, x, y) == self.primary_monitor else "") + f"m{n}"
            mm = f"{w}/{round(w * 25.4 / 96)}x{h}/{round(h * 25.4 / 96)}+{x}+{y}"
            self.run("xrandr", "--setmonitor", name, mm, "screen" if n == 0 else "none")
        listed = self.run("xrandr", "--listmonitors")
        check(listed.startswith(f"Monitors: {len(self.monitors)}\n"),
              f"the X server did not take the monitors:\n{listed}")

    # -- weston: a Wayland session --------------------------------------------
    #
    # weston="headless": weston's headless backend with XWayland in place of Xvfb,
    # as a Wayland session has it: DISPLAY names XWayland (which the harness
    # reads), WAYLAND_DISPLAY weston, XDG_SESSION_TYPE is wayland. Headless weston
    # has no seat: nothing can be typed into its clients. weston="nested": Xvfb as
    # usual, and weston in a window of it (its x11 backend, no XWayland), whose
    # clients get the keys sent to that window; wayland_env() gives the program
    # its environment there, with no DISPLAY. Xvfb's screen is then larger than
    # weston's window, so that the pointer can leave the window and come in:
    # weston follows the pointer only once it has come in. Use wm=None with
    # either.

    WESTON_SOCKET = "wayland-quorvane"

    def _start_weston(self):
        if self.weston is None:
            return
        check(self.wm is None, "weston is the window manager of its session")
        socket = os.path.join(self.runtime, self.WESTON_SOCKET)
        # No panel: nothing of weston's own to click on or to change with the time.
        config = os.path.join(self.tmp, "weston.ini")
        with open(config, "w") as f:
            f.write("[shell]\npanel-position=none\n")
        argv = ["weston", f"--socket={self.WESTON_SOCKET}", f"--width={self.width}",
                f"--height={self.height}", "--idle-time=0", f"--config={config}"]
        if self.weston == "headless":
            # Drawn by the CPU, and with the debug protocols that let
            # wayland_screenshot() read the output back.
            argv += ["--backend=headless-backend.so", "--xwayland", "--use-pixman", "--debug"]
        else:
            argv += ["--backend=x11-backend.so", "--output-count=1", "--use-pixman"]
        self._spawn(argv, log="weston.log")
        log = os.path.join(self.tmp, "weston.log")

        def listening():
            with open(log, errors="replace") as f:
                text = f.read()
            check(all(p.poll() is None for p in self.procs), f"weston ended:\n{text}")
            if self.weston == "headless":
                found = [w for w in text.split() if w.startswith(":")]
                return "xserver listening on display" in text and found and found[-1]
            return os.path.exists(socket) and "nested"
        display = wait_until(listening, 20, "weston to listen")
        if self.weston == "headless":
            self.env["DISPLAY"] = display
            self.env["WAYLAND_DISPLAY"] = self.WESTON_SOCKET
            self.env["XDG_SESSION_TYPE"] = "wayland"
            # The first client makes weston start XWayland, which then answers it.
            self.x = xdisplay.Display(display)
            self.root = self.x.screen().root

    def wayland_env(self, **extra):
        """What launch(env=...) takes for native Wayland in a nested weston: the
        compositor named, no X display."""
        return {"DISPLAY": None, "WAYLAND_DISPLAY": self.WESTON_SOCKET,
                "XDG_SESSION_TYPE": "wayland", **extra}

    def wayland_screenshot(self, path):
        """weston's whole output as the compositor composed it, as a PNG file (a
        headless session): where the windows really are, which XWayland's own
        coordinates need not say."""
        shots = tempfile.mkdtemp(dir=self.tmp)
        subprocess.run(["weston-screenshooter"], env=self.env, cwd=shots, timeout=30,
                       stdin=subprocess.DEVNULL, capture_output=True, check=True)
        made = os.listdir(shots)
        check(len(made) == 1, f"weston-screenshooter wrote {made}")
        shutil.move(os.path.join(shots, made[0]), path)
        return path

    def weston_window(self):
        """weston's own window on the Xvfb screen, in a nested session."""
        return wait_until(lambda: next((w.id for w in self.root.query_tree().children
                                        if (g := self.geometry(w.id)) and g.viewable and
                                        (g.width, g.height) == (self.width, self.height)), None),
                          20, "weston's window")

    def enter_weston(self, x, y):
        """Brings the pointer into weston's window from outside it, to x, y."""
        self.run("xdotool", "mousemove", str(self.width + self.nested_margin - 1),
                 str(self.height + self.nested_margin - 1))
        self.run("xdotool", "mousemove", str(x), str(y))

    def kill_wm(self):
        """Kills the window manager at once (SIGKILL), as a crash of it would; the
        windows it framed stay where they are, back on the root."""
        argv = WINDOW_MANAGERS[self.wm][0]
        wm = next(p for p in self.procs if p.args == argv)
        os.killpg(wm.pid, signal.SIGKILL)
        wm.wait()

    def primary_area(self):
        """x, y, width, height of the primary monitor: the whole screen where the
        screen is not split."""
        if self.primary_monitor is None:
            return 0, 0, self.width, self.height
        w, h, x, y = self.primary_monitor
        return x, y, w, h

    def _wait_until_managing(self, wm):
        """A window manager may announce itself before it handles map requests: a window
        mapped in between is never managed. One probe window of the harness's own is
        mapped, and unmapped and mapped again, until the window manager lists it among
        its clients; then it is destroyed, and waited for to leave the list. The probe
        lives until it is managed: a client ended while the window manager is still
        taking up the windows it found at its start can stay in its list for good."""
        probe = self.root.create_window(0, 0, 60, 40, 0, X.CopyFromParent)
        probe.set_wm_name("quorvane-e2e-probe")
        probe.set_wm_class("quorvane-e2e-probe", "QuorvaneE2eProbe")
        deadline = time.monotonic() + 20
        try:
            while True:
                probe.map()
                self.x.sync()
                try:
                    wait_until(lambda: probe.id in self.client_list(), 0.5, "a probe window")
                    break
                except Failure:
                    check(time.monotonic() < deadline, f"{wm} never managed a window")
                probe.unmap()
                self.x.sync()
        finally:
            probe.destroy()
            self.x.sync()
        wait_until(lambda: probe.id not in self.client_list(), 20, "the probe window to go")

    def launch(self, executable, wrapper=(), name="app", args=(), env=None, argv0=None):
        """Starts the program; env adds variables to the desktop's environment (a
        value of None takes one out), argv0 gives it another argv[0]."""
        app = App(self, list(wrapper) + [executable, *args],
                  os.path.join(self.tmp, f"{name}-{len(self.apps)}.log"), executable,
                  bool(wrapper) and os.path.basename(wrapper[0]) == "strace",
                  None if env is None else {**self.env, **env}, argv0=argv0)
        self.apps.append(app)
        return app

    def close(self):
        for app in reversed(self.apps):
            app.end()
        if self.x is not None:
            try:
                self.x.close()
            except Exception:
                pass  # the X server is gone already
            self.x = None
        for proc in reversed(self.procs):
            _end_group(proc)
            if proc.stdout:
                proc.stdout.close()
        self.procs.clear()
        shutil.rmtree(self.tmp, ignore_errors=True)

    def kill_x_server(self):
        """Kills the X server at once, as a crash of it would: SIGKILL, no reset."""
        xvfb = next(p for p in self.procs if p.args[0] == "Xvfb")
        xvfb.kill()
        xvfb.wait()

    # -- tools ---------------------------------------------------------------

    def run(self, *argv, check_status=True, timeout=20):
        result = subprocess.run(argv, env=self.env, stdin=subprocess.DEVNULL,
                                capture_output=True, timeout=timeout)
        if check_status and result.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed ({result.returncode}): "
                          f"{result.stderr.decode(errors='replace').strip()}")
        return result.stdout.decode(errors="replace")

    # Window properties and geometry are read in-process through the harness's own
    # connection; a window that is gone reads as unset.

    def _atom(self, name):
        """The atom named name, or None when the server has none of that name."""
        if name not in self._atoms:
            atom = self.x.intern_atom(name, only_if_exists=True)
            if atom == X.NONE:
                return None  # asked again next time: a client may create it meanwhile
            self._atoms[name] = atom
        return self._atoms[name]

    def _atom_name(self, atom):
        if atom not in self._atom_names:
            self._atom_names[atom] = self.x.get_atom_name(atom)
        return self._atom_names[atom]

    def _window(self, window):
        return self.root if window is None else self.x.create_resource_object("window", window)

    def _property(self, window, name):
        """(type name, format, values) of a property, or None when it is not set."""
        atom = self._atom(name)
        if atom is None:
            return None
        try:
            reply = self._window(window).get_full_property(atom, X.AnyPropertyType)
        except xerror.XError:
            return None
        if reply is None:
            return None
        return self._atom_name(reply.property_type), reply.format, reply.value

    def _text(self, window, name):
        """A property's value as text, in the form xprop prints it: strings quoted,
        atoms by name, numbers in decimal (CARDINAL, INTEGER) or hex, windows as
        'window id # 0x...'; None when it is not set."""
        found = self._property(window, name)
        if found is None:
            return None
        kind, fmt, value = found
        if fmt == 8:
            data = bytes(value)
            if kind in ("STRING", "UTF8_STRING", "COMPOUND_TEXT"):
                parts = data.split(b"\0")
                if len(parts) > 1 and parts[-1] == b"":
                    parts.pop()
                return ", ".join('"' + p.decode(errors="replace").replace('"', '\\"') + '"'
                                 for p in parts)
            return ", ".join(f"0x{v:x}" for v in data)
        if kind == "ATOM":
            return ", ".join(self._atom_name(v) for v in value)
        if kind in ("WINDOW", "DRAWABLE"):
            return ", ".join(f"window id # 0x{v:x}" for v in value)
        if kind in ("CARDINAL", "INTEGER"):
            return ", ".join(str(v) for v in value)
        return ", ".join(f"0x{v:x}" for v in value)

    def _numbers(self, window, name):
        found = self._property(window, name)
        if found is None or found[1] == 8:
            return None
        return list(found[2])

    def xprop_root(self, name):
        """The value of a root window property as text (see prop), or ""."""
        return self._text(None, name) or ""

    def prop(self, window, name):
        """The value part of `xprop -id window name`, or None when it is not set."""
        return self._text(window, name)

    def props(self, window):
        """Every property of the window, one NAME = VALUE line each."""
        try:
            atoms = self._window(window).list_properties()
        except xerror.XError:
            return ""
        names = sorted(self._atom_name(a) for a in atoms)
        return "".join(f"{n} = {self._text(window, n)}\n" for n in names)

    def cardinals(self, window, name):
        """A 16- or 32-bit property's values as numbers, or None when it is not set."""
        return self._numbers(window, name)

    def client_list(self):
        return self._numbers(None, "_NET_CLIENT_LIST") or []

    def title(self, window):
        for name in ("_NET_WM_NAME", "WM_NAME"):
            found = self._property(window, name)
            if found is not None and found[1] == 8:
                return bytes(found[2]).decode(errors="replace")
        return None

    def window_pid(self, window):
        pid = self.cardinals(window, "_NET_WM_PID")
        return pid[0] if pid else None

    def managed_windows(self, app):
        """Top-level windows of the program that the window manager manages."""
        return [w for w in self.client_list() if self.window_pid(w) == app.pid]

    def managed_titled(self, app, title):
        return [w for w in self.managed_windows(app) if self.title(w) == title]

    def _tree(self):
        """Every window below the root, parents before their children."""
        found, queue = [], [self.root]
        while queue:
            try:
                children = queue.pop(0).query_tree().children
            except xerror.XError:
                continue
            found += children
            queue += children
        return found

    def visible_windows(self, app):
        """Every viewable window of the program that carries its pid, managed or not."""
        found = set()
        for w in self._tree():
            if self.window_pid(w.id) == app.pid:
                g = self.geometry(w.id)
                if g and g.viewable:
                    found.add(w.id)
        return found

    def popups(self, app):
        """Viewable override-redirect windows of the program (its menus), leaving out
        tooltips, which come by themselves when the pointer rests on a control."""
        found = set()
        for w in self.visible_windows(app):
            g = self.geometry(w)
            if g and g.viewable and g.override_redirect and \
                    "_NET_WM_WINDOW_TYPE_TOOLTIP" not in (self.prop(w, "_NET_WM_WINDOW_TYPE") or ""):
                found.add(w)
        return found

    def geometry(self, window):
        """Where the window is on the screen, as xwininfo reports it; None when it is
        gone."""
        w = self._window(window)
        try:
            attrs = w.get_attributes()
            g = w.get_geometry()
            corner = self.root.translate_coords(w, -g.border_width, -g.border_width)
        except xerror.XError:
            return None
        return Geometry(corner.x, corner.y, g.width, g.height,
                        attrs.map_state == X.IsViewable, bool(attrs.override_redirect))

    def frame_extents(self, window):
        """left, right, top, bottom; None when the window manager set none."""
        return self.cardinals(window, "_NET_FRAME_EXTENTS")

    def frame_window(self, window):
        """The window manager's frame around a client: its ancestor below the root."""
        while True:
            try:
                parent = self._window(window).query_tree().parent
            except xerror.XError:
                return window
            if parent.id == self.root.id:
                return window
            window = parent.id

    def close_request(self, window):
        """Asks the window manager to close the window (_NET_CLOSE_WINDOW); the window
        manager passes it on as WM_DELETE_WINDOW."""
        self.run("wmctrl", "-i", "-c", hex(window))

    def delete_window(self, window):
        """Sends WM_DELETE_WINDOW to the window itself (a WM_PROTOCOLS ClientMessage),
        as a window manager does when asked to close it, whatever kind of window it
        is."""
        from Xlib.protocol import event
        message = event.ClientMessage(
            window=self._window(window), client_type=self.x.intern_atom("WM_PROTOCOLS"),
            data=(32, [self.x.intern_atom("WM_DELETE_WINDOW"), X.CurrentTime, 0, 0, 0]))
        self._window(window).send_event(message, event_mask=X.NoEventMask)
        self.x.flush()

    def focus(self, window):
        self.run("xdotool", "windowactivate", "--sync", str(window), check_status=False)
        self.run("xdotool", "windowfocus", "--sync", str(window), check_status=False)

    def keys(self, *keys, delay=20):
        self.run("xdotool", "key", "--delay", str(delay), *keys)

    def click(self, window, x, y, button):
        self.run("xdotool", "mousemove", "--window", str(window), str(x), str(y),
                 "click", str(button))

    def park_pointer(self):
        """Moves the pointer to a screen corner, away from anything with a tooltip."""
        self.run("xdotool", "mousemove", "0", "0")

    def screenshot(self, path, crop=None):
        """The whole screen, or the part crop = Geometry of it, as a PNG file."""
        os.makedirs(os.path.dirname(path) or ".", exist_ok=True)
        argv = ["import", "-window", "root"]
        if crop is not None:
            argv += ["-crop", f"{crop.width}x{crop.height}+{crop.x}+{crop.y}", "+repage"]
        self.run(*argv, path, timeout=60)
        return path

    def colours(self, path):
        """How many different colours a picture file holds."""
        return int(self.run("identify", "-format", "%k", path, timeout=60))


# -- the two windows ------------------------------------------------------------

SPLASH_TITLE = "Quorvane"
MAIN_TITLE = "Quorvane Strategy Guide"
SPLASH_SIZE = (188, 237)
MAIN_CLIENT = (402, 285)  # below the menu bar


# The two ways the splash comes up, each with what the environment adds: drawn
# by the launcher straight through xcb before the toolkit loads, and drawn by
# the toolkit where the launcher leaves it to it. Naming another platform first
# forces the second; the toolkit skips the one it does not have and takes xcb.
SPLASH_PATHS = (("xcb", {}), ("toolkit", {"QT_QPA_PLATFORM": "wayland;xcb"}))


def for_each_splash_path(test):
    """test(executable, path, env, *args) once per splash path, as test functions
    for main(), each named after the test and the path."""
    runs = []
    for path, env in SPLASH_PATHS:
        def run(executable, *args, _path=path, _env=env):
            return test(executable, _path, _env, *args)
        run.__name__ = f"e2e_{test.__name__}[{path}]"
        runs.append(run)
    return runs


def splash_of(desktop, app):
    found = desktop.managed_titled(app, SPLASH_TITLE)
    return found[0] if len(found) == 1 else None


def main_of(desktop, app):
    found = desktop.managed_titled(app, MAIN_TITLE)
    return found[0] if len(found) == 1 else None


def describe_windows(desktop, app):
    rows = [f"program pid {app.pid}, {app.elapsed():.2f} s after start, display "
            f"{desktop.env['DISPLAY']}"]
    for w in desktop.client_list():
        rows.append(f"  managed {hex(w)} pid {desktop.window_pid(w)} {desktop.title(w)!r}")
    rows.append(f"  visible windows of the program: {sorted(map(hex, desktop.visible_windows(app)))}")
    return "\n".join(rows)


def wait_for_splash(desktop, app, timeout=30):
    try:
        return wait_until(lambda: splash_of(desktop, app) or fail_if_dead(app), timeout,
                          "the splash window")
    except Failure as error:
        raise Failure(f"{error}\n{describe_windows(desktop, app)}\n{app.output()}") from None


def wait_for_main(desktop, app, timeout=30):
    window = wait_until(lambda: main_of(desktop, app) or fail_if_dead(app), timeout,
                        "the main window")
    wait_until(lambda: (g := desktop.geometry(window)) and g.viewable, timeout,
               "the main window to be viewable")
    wait_until(lambda: desktop.frame_extents(window) is not None, timeout,
               "the main window's frame")
    return window


def fail_if_dead(app):
    if not app.alive():
        raise Failure(f"the program exited with status {app.proc.returncode}:\n{app.output()}")
    return None


def menu_bar_height(desktop, window):
    return desktop.geometry(window).height - MAIN_CLIENT[1]


class Handover:
    """When the splash went away and the main window came, in seconds after start."""

    def __init__(self, splash_gone, main_shown, main):
        self.splash_gone, self.main_shown, self.main = splash_gone, main_shown, main


def watch_handover(desktop, app, splash, timeout=30, during=None):
    """Watches the splash until the main window replaces it; the program must stay
    alive throughout. during(), if given, is called on every poll while the splash
    is up (input to send, for instance)."""
    splash_gone = None
    deadline = time.monotonic() + timeout
    while True:
        check(app.alive(), f"the program exited during the hand-over with status "
                           f"{app.proc.returncode}:\n{app.output()}")
        now = app.elapsed()
        clients = desktop.managed_windows(app)
        if splash_gone is None and splash not in clients:
            splash_gone = now
        main = main_of(desktop, app)
        if main is not None:
            if splash_gone is None:
                splash_gone = now
            check(splash not in desktop.managed_windows(app),
                  "the splash is still there beside the main window")
            return Handover(splash_gone, now, main)
        if splash_gone is None and during is not None:
            during()
        check(time.monotonic() < deadline, "the main window never came")
        time.sleep(POLL / 2)


# -- running a test file --------------------------------------------------------

def main(tests, argv=None):
    """Runs the named test functions in order: each gets the executable path and
    the extra arguments. Prints one line per function; exit status 1 on any failure,
    SKIP when every function skipped."""
    argv = sys.argv[1:] if argv is None else argv
    if not argv:
        print("usage: TEST.py EXECUTABLE [ARGS...]", file=sys.stderr)
        return 2
    executable, extra = os.path.abspath(argv[0]), argv[1:]
    # A termination request still ends every process the test started.
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, lambda n, _f: sys.exit(128 + n))
    failed = skipped = 0
    for test in tests:
        started = time.monotonic()
        try:
            result = test(executable, *extra)
        except (Failure, Unmet) as error:
            failed += 1
            print(f"FAIL {test.__name__} ({time.monotonic() - started:.1f} s): {error}")
            continue
        except Exception:
            failed += 1
            print(f"FAIL {test.__name__}:")
            traceback.print_exc(file=sys.stdout)
            continue
        if result == SKIP:
            skipped += 1
            print(f"SKIP {test.__name__}")
        else:
            print(f"PASS {test.__name__} ({time.monotonic() - started:.1f} s)")
    sys.stdout.flush()
    if failed:
        return 1
    return SKIP if skipped == len(tests) else 0
