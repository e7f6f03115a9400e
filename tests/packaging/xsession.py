"""A private X session for tests: Xvfb, openbox and a session bus, all ended
at the close, even on failure. Waits poll a condition with a deadline."""
import os
import shutil
import signal
import subprocess
import tempfile
import time


def poll(condition, timeout, what):
    """Returns condition()'s first true value, polling until the deadline."""
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(0.02)


class XSession:
    def __init__(self, screen="1024x768x24", window_manager=True, session_bus=True):
        self.screen = screen
        self.window_manager = window_manager
        self.session_bus = session_bus
        self.infrastructure = []  # processes this session started, ended at the close
        self.scratch = None
        self.env = None
        self.display = None

    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _spawn(self, args, **kw):
        proc = subprocess.Popen(args, env=self.env, start_new_session=True, **kw)
        self.infrastructure.append(proc)
        return proc

    def _start(self):
        self.scratch = tempfile.mkdtemp(prefix="quorvane-x-")
        runtime = os.path.join(self.scratch, "runtime")
        home = os.path.join(self.scratch, "home")
        os.mkdir(runtime, 0o700)
        os.mkdir(home, 0o700)
        self.env = {k: v for k, v in os.environ.items()
                    if not k.startswith(("QT_", "DBUS_", "XDG_", "WAYLAND", "DISPLAY"))}
        self.env.update(XDG_RUNTIME_DIR=runtime, HOME=home, LC_ALL="C.UTF-8")

        read, write = os.pipe()
        self._spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", self.screen,
                     "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number
        self.env["DISPLAY"] = self.display

        if self.session_bus:
            bus = self._spawn(["dbus-daemon", "--session", "--nofork", "--print-address"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
            self.env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
        if self.window_manager:
            self._spawn(["openbox"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            poll(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                 10, "openbox")

    def run(self, *args, check=False):
        result = subprocess.run(list(args), env=self.env, capture_output=True, text=True,
                                timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args} failed: {result.stderr}")
        return result.stdout

    def find_window(self, name, timeout=10):
        """The id of the visible window named exactly NAME."""
        return poll(lambda: self.run("xdotool", "search", "--onlyvisible", "--name",
                                     f"^{name}$").split(), timeout, f"window {name!r}")[0]

    def close(self):
        for proc in reversed(self.infrastructure):
            if proc.poll() is None:
                try:
                    os.killpg(proc.pid, signal.SIGTERM)
                    proc.wait(5)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    try:
                        os.killpg(proc.pid, signal.SIGKILL)
                    except ProcessLookupError:
                        pass
                    proc.wait()
        self.infrastructure = []
        if self.scratch:
            shutil.rmtree(self.scratch, ignore_errors=True)
            self.scratch = None
