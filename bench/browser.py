#!/usr/bin/env python3
"""Start-up benchmark: the guide against a web browser showing the same page.

Usage: browser.py BUILD_DIR [ROUNDS]

bench/page/guide.html is the guide's main window as a plain page (same client
size, boxes, pictures and introduction text); tools/picture-sheet writes the
guide's own pictures next to a copy of it. In a private Xvfb, without and then
with a window manager (openbox), and with a private session bus, the script
runs the guide and Chromium in app mode on that page once each to warm the
caches and then ROUNDS times, alternating, each under bench_probe, which
watches the windows through X events. Each browser round gets a fresh profile.

While a program runs the script walks its process tree in /proc: the CPU time
of every process, and once the program shows its window and has settled, the
proportional set size (PSS, smaps_rollup) and resident size summed over the
tree and the number of processes. The guide is sampled while its main window
is drawn and shown, in the 300 ms before the probe closes it; the browser once
its tree has been quiet (under 20 ms of CPU in 500 ms, no new process) after
its window was drawn, and then ended with SIGTERM. Figures are printed as
min / median / max over the rounds, with the ratio browser / guide taken round
by round.
"""
import ctypes
import os
import shutil
import signal
import socket
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from startup import print_comparison, start_xvfb, stop, wait_for_wm  # noqa: E402

TICK_MS = 1000 / os.sysconf("SC_CLK_TCK")
POLL_S = 0.004
SCAN_S = 0.02
QUIET_WINDOW_S = 0.5
QUIET_CPU_MS = 20
RUN_DEADLINE_S = 15  # the probe gives up 20 s after exec
PR_SET_CHILD_SUBREAPER = 36


def become_subreaper():
    """Descendants orphaned by the browser come back to this process, not to init, so
    the tree walk still finds them and nothing outlives the run."""
    libc = ctypes.CDLL(None, use_errno=True)
    libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def read_stat(pid):
    """(parent, start time, CPU ticks) of a process, or None once it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return None
    fields = text[text.rindex(")") + 2:].split()
    # fields[0] is the state (field 3); utime, stime are fields 14, 15; starttime 22.
    return int(fields[1]), int(fields[19]), int(fields[11]) + int(fields[12])


def all_processes():
    table = {}
    for name in os.listdir("/proc"):
        if name.isdigit():
            stat = read_stat(int(name))
            if stat:
                table[int(name)] = stat
    return table


def descendants(table, roots):
    children = {}
    for pid, (ppid, _, _) in table.items():
        children.setdefault(ppid, []).append(pid)
    found, todo = set(), list(roots)
    while todo:
        pid = todo.pop()
        for child in children.get(pid, ()):
            if child not in found:
                found.add(child)
                todo.append(child)
    return found


def memory_kib(pid):
    """(PSS, RSS) of a process in KiB from smaps_rollup, or None once it is gone."""
    values = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                key, _, rest = line.partition(":")
                if key in ("Pss", "Rss"):
                    values[key] = int(rest.split()[0])
    except OSError:
        return None
    if "Pss" not in values or "Rss" not in values:
        return None
    return values["Pss"], values["Rss"]


def reap_adopted(keep):
    """Waits for the orphans this process adopted as a subreaper (never for the Popen
    children in keep, which subprocess waits for itself)."""
    me = os.getpid()
    for pid, (ppid, _, _) in all_processes().items():
        if ppid == me and pid not in keep:
            try:
                os.waitpid(pid, os.WNOHANG)
            except ChildProcessError:
                pass


class XClient:
    """A few core X requests over the display's socket, enough to find a program's
    402-pixel-wide top-level window and read pixels of it: the page's content is on
    screen once the map picture's black corner, its white inside and the grey menu
    bar show where they belong."""

    def __init__(self, display):
        number = display.lstrip(":").split(".")[0]
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(f"/tmp/.X11-unix/X{number}")
        self.sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._read(8)
        if head[0] != 1:
            raise RuntimeError("the X server refused the connection")
        setup = self._read(struct.unpack_from("<H", head, 6)[0] * 4)
        vendor_len = struct.unpack_from("<H", setup, 16)[0]
        formats = setup[21]
        screen = 32 + (vendor_len + 3) // 4 * 4 + 8 * formats
        self.root = struct.unpack_from("<I", setup, screen)[0]
        self.net_wm_pid = self._atom(b"_NET_WM_PID")

    def close(self):
        self.sock.close()

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise ConnectionError("the X server closed the connection")
            data += chunk
        return data

    def _request(self, data):
        """Sends one request and returns its reply, or None for an error."""
        self.sock.sendall(data)
        while True:
            head = self._read(32)
            if head[0] == 0:
                return None
            if head[0] == 1:
                return head + self._read(struct.unpack_from("<I", head, 4)[0] * 4)
            # An event: none is selected, but skip it all the same.

    def _atom(self, name):
        pad = (4 - len(name) % 4) % 4
        reply = self._request(struct.pack("<BBHHxx", 16, 0, 2 + (len(name) + pad) // 4,
                                          len(name)) + name + b"\0" * pad)
        return struct.unpack_from("<I", reply, 8)[0]

    def children(self, window):
        reply = self._request(struct.pack("<BxHI", 15, 2, window))
        if not reply:
            return []
        count = struct.unpack_from("<H", reply, 16)[0]
        return list(struct.unpack_from(f"<{count}I", reply, 32))

    def pid_of(self, window):
        reply = self._request(struct.pack("<BBHIIIII", 20, 0, 6, window, self.net_wm_pid, 6,
                                          0, 1))
        if not reply or reply[1] != 32 or struct.unpack_from("<I", reply, 16)[0] < 1:
            return None
        return struct.unpack_from("<I", reply, 32)[0]

    def viewable(self, window):
        reply = self._request(struct.pack("<BxHI", 3, 2, window))
        return bool(reply) and reply[26] == 2

    def width(self, window):
        reply = self._request(struct.pack("<BxHI", 14, 2, window))
        return struct.unpack_from("<H", reply, 16)[0] if reply else None

    def pixel(self, window, x, y):
        reply = self._request(struct.pack("<BBHIhhHHI", 73, 2, 5, window, x, y, 1, 1,
                                          0xFFFFFFFF))
        if not reply or len(reply) < 36:
            return None
        b, g, r = reply[32], reply[33], reply[34]
        return r, g, b

    def page_window(self, pid):
        """The viewable 402-pixel-wide top-level window of the process, looking
        inside a window manager's frames too, or None."""
        for top in self.children(self.root):
            for window in [top, *self.children(top)]:
                if self.pid_of(window) == pid and self.width(window) == 402 and \
                        self.viewable(window):
                    return window
        return None

    # Window pixels (x, y) and their colour once the page is drawn: the map picture's
    # black corner at (16, 34), its white inside, the grey of the menu bar.
    CONTENT = (((16, 34), (0, 0, 0)), ((18, 36), (255, 255, 255)), ((5, 5), (239, 239, 239)))

    def shows_page(self, window):
        return all(self.pixel(window, x, y) == colour for (x, y), colour in self.CONTENT)


class Run:
    """One program under the probe, with its process tree watched from /proc."""

    def __init__(self, probe_exe, command, env, infrastructure, x):
        self.infrastructure = infrastructure  # pids of Xvfb, the bus, openbox
        self.x = x
        self.cpu = {}  # (pid, start time) -> last CPU ticks seen
        self.samples = []  # (seconds from spawn, pss, rss, processes, cpu ms)
        self.window = None
        self.content_at = None  # seconds from spawn to the page's content on screen
        self.last_scan = 0.0
        self.spawned = time.monotonic()
        self.probe = subprocess.Popen([probe_exe, *command], env=env, stdout=subprocess.PIPE,
                                      stderr=subprocess.DEVNULL, text=True,
                                      start_new_session=True)
        self.program = None  # the pid the probe forked and exec'd

    def step(self):
        """One look, every POLL_S: at the screen until the page's content is on it, and
        at the process tree every SCAN_S. Returns the tree when it was scanned."""
        time.sleep(POLL_S)
        if self.content_at is None and self.program is not None:
            if self.window is None:
                self.window = self.x.page_window(self.program)
            if self.window is not None and self.x.shows_page(self.window):
                self.content_at = time.monotonic() - self.spawned
        if time.monotonic() - self.last_scan < SCAN_S and self.program is not None:
            return None
        self.last_scan = time.monotonic()
        return self.tree()

    def tree(self):
        """The program's processes now: what descends from the probe, less the probe,
        plus what was orphaned and adopted by this script."""
        table = all_processes()
        me = os.getpid()
        adopted = [pid for pid, (ppid, _, _) in table.items()
                   if ppid == me and pid != self.probe.pid and pid not in self.infrastructure]
        pids = descendants(table, [self.probe.pid]) | set(adopted) | descendants(table, adopted)
        if self.program is None:
            kids = [pid for pid, (ppid, _, _) in table.items() if ppid == self.probe.pid]
            if kids:
                self.program = kids[0]
        for pid in pids:
            _, start, ticks = table[pid]
            self.cpu[(pid, start)] = ticks
        return pids

    def cpu_ms(self):
        return sum(self.cpu.values()) * TICK_MS

    def sample(self, pids):
        pss = rss = count = 0
        for pid in pids:
            mem = memory_kib(pid)
            if mem:
                pss += mem[0]
                rss += mem[1]
                count += 1
        self.samples.append((time.monotonic() - self.spawned, pss, rss, count, self.cpu_ms()))

    def finish(self):
        """The probe's figures once it has exited, or None."""
        try:
            out, _ = self.probe.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            return None
        lines = out.splitlines()
        if not lines:
            return None
        return {k: int(v) for k, v in (kv.split("=", 1) for kv in lines[0].split())}

    def end(self):
        """Ends whatever is left of the run, the probe's process group first, then any
        process of the tree that left it, and waits until all of them are gone."""
        pids = self.tree()
        try:
            os.killpg(self.probe.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        for pid in pids:
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        try:
            self.probe.wait(10)
        except subprocess.TimeoutExpired:
            pass
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline:
            reap_adopted({self.probe.pid, *self.infrastructure})
            alive = [pid for pid in pids if read_stat(pid) and not is_zombie(pid)]
            if not alive:
                return
            time.sleep(POLL_S)
        print("  processes left after the run:", alive)


def is_zombie(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            text = f.read()
    except OSError:
        return True
    return text[text.rindex(")") + 2] == "Z"


def run_guide(probe_exe, guide, env, infrastructure, x):
    """The guide under the probe, which closes the main window 300 ms after its first
    paint. The tree is sampled all along; the figures are those of the last sample
    taken while the main window was drawn and shown."""
    run = Run(probe_exe, [guide], env, infrastructure, x)
    try:
        deadline = run.spawned + RUN_DEADLINE_S + 6
        while run.probe.poll() is None and time.monotonic() < deadline:
            pids = run.step()
            if pids:
                run.sample(pids)
        f = run.finish()
    finally:
        run.end()
    if not f or f.get("ok") != 1:
        print("  guide run failed:", f)
        return None
    drawn = f["main_drawn"] / 1e6
    shown = [s for s in run.samples if drawn + 0.06 <= s[0] <= drawn + 0.28]
    if not shown or run.content_at is None:
        print("  guide run: no sample while the main window was shown")
        return None
    _, pss, rss, count, cpu = shown[-1]
    return {
        "exec to first window mapped (ms)": f["splash_mapped"] / 1000,
        "exec to first window drawn (ms)": f["splash_drawn"] / 1000,
        "exec to page window mapped (ms)": f["main_mapped"] / 1000,
        "start to page content on screen (ms)": run.content_at * 1000,
        "page window mapped to content (ms)": run.content_at * 1000 - f["main_mapped"] / 1000,
        "PSS of the tree, page shown (KiB)": pss,
        "RSS summed over the tree (KiB)": rss,
        "processes": count,
        "CPU of the tree to page shown (ms)": cpu,
        "CPU of the tree, whole run (ms)": max(f["cpu_us"] / 1000, run.cpu_ms()),
    }


def run_browser(probe_exe, command, env, infrastructure, x):
    """The browser under the probe. Once its tree is quiet the tree is sampled and the
    browser is asked to quit with SIGTERM; the probe then reports its windows."""
    run = Run(probe_exe, command, env, infrastructure, x)
    settled = None
    try:
        history = []  # (time, cpu ms, process count)
        deadline = run.spawned + RUN_DEADLINE_S
        while run.probe.poll() is None and time.monotonic() < deadline:
            pids = run.step()
            if pids is None:
                continue
            now = time.monotonic()
            history.append((now, run.cpu_ms(), len(pids)))
            if settled is None and pids and run.content_at is not None:
                past = [h for h in history if h[0] <= now - QUIET_WINDOW_S]
                if past and history[-1][1] - past[-1][1] < QUIET_CPU_MS and all(
                        h[2] == len(pids) for h in history if h[0] >= past[-1][0]):
                    run.sample(pids)
                    settled = run.samples[-1]
                    os.kill(run.program, signal.SIGTERM)
        if settled is None and run.probe.poll() is None:
            print("  browser did not show the page and settle within", RUN_DEADLINE_S, "s")
            return None
        # Until the browser is gone, for the CPU time of its shutdown.
        while run.probe.poll() is None and time.monotonic() < deadline + 5:
            run.tree()
            time.sleep(SCAN_S)
        f = run.finish()
    finally:
        run.end()
    # The probe waits for a second window, which the browser never maps: its first
    # window is the page, reported in the splash fields.
    if not f or f.get("splash_drawn", -1) < 0 or settled is None:
        print("  browser run failed:", f)
        return None
    _, pss, rss, count, cpu = settled
    return {
        "exec to first window mapped (ms)": f["splash_mapped"] / 1000,
        "exec to first window drawn (ms)": f["splash_drawn"] / 1000,
        "exec to page window mapped (ms)": f["splash_mapped"] / 1000,
        "start to page content on screen (ms)": run.content_at * 1000,
        "page window mapped to content (ms)": run.content_at * 1000 - f["splash_mapped"] / 1000,
        "PSS of the tree, page shown (KiB)": pss,
        "RSS summed over the tree (KiB)": rss,
        "processes": count,
        "CPU of the tree to page shown (ms)": cpu,
        "CPU of the tree, whole run (ms)": max(f["cpu_us"] / 1000, run.cpu_ms()),
    }


def browser_command(page, profile):
    command = ["chromium", f"--app=file://{page}", "--window-size=402,303",
               f"--user-data-dir={profile}", "--no-first-run",
               "--disable-background-networking", "--disable-component-update",
               "--disable-sync", "--disable-gpu", "--disable-extensions"]
    if os.geteuid() == 0:
        # Root runs it without its sandbox; --test-type keeps the bar that warns of
        # that off the page, so the window shows the page alone.
        command += ["--no-sandbox", "--test-type"]
    return command


def run_setting(name, probe_exe, guide, page, env, rounds, runtime, infrastructure, x):
    def browser():
        profile = tempfile.mkdtemp(prefix="profile-", dir=runtime)
        try:
            return run_browser(probe_exe, browser_command(page, profile), env, infrastructure, x)
        finally:
            shutil.rmtree(profile, ignore_errors=True)

    print(f"\n== browser comparison, {name}: {rounds} rounds after one warm-up ==")
    run_guide(probe_exe, guide, env, infrastructure, x)
    browser()
    pairs = []
    for _ in range(rounds):
        g = run_guide(probe_exe, guide, env, infrastructure, x)
        b = browser()
        if g and b:
            pairs.append((g, b))
    if not pairs:
        print("no complete round")
        return
    print(f"{len(pairs)} complete rounds")
    print_comparison(pairs, "guide", "browser", "ratio browser/guide",
                     lambda guide_value, browser_value: browser_value / guide_value
                     if guide_value else None, width=36, digits=1)


WHAT_IS_COMPARED = """\
What is compared: the guide (the Qt program) against Chromium in app mode on
bench/page/guide.html, the guide's main window as a page (fresh profile each run).
  exec to first window mapped / drawn (the probe, X events): the guide's first
      window is its splash, the browser's is the page window. "Drawn" is the first
      damage the X server reports; for the browser that is the empty window filled
      with its background as it is mapped, before the page is painted.
  exec to page window mapped: the guide's main window, 2 s after the splash by
      design, against the browser's page window.
  start to page content on screen: from launching the probe until the window
      shows the map picture and the menu bar (pixels read back from the X server
      every 4 ms); it runs some 10 ms late, for both. The guide's includes its splash.
  page window mapped to content: the guide's main window against the browser's
      page window, without the guide's splash (two clocks: a few ms late).
  PSS / RSS / processes: summed over the program's process tree while the page
      is on screen (the guide: its main window drawn, before the probe closes it;
      the browser: page on screen and the tree quiet for 0.5 s).
  CPU to page shown: the tree's CPU time from exec to that sample (10 ms ticks);
      whole run: to exit (the guide closed by the probe, the browser by SIGTERM)."""


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    if not shutil.which("chromium"):
        print("browser comparison skipped: chromium is not installed "
              "(apt-get install chromium)")
        return
    probe_exe = os.path.join(build, "bench", "bench_probe")
    guide = os.path.join(build, "quorvane-guide")
    sheet = os.path.join(build, "tools", "picture-sheet")
    here = os.path.dirname(os.path.abspath(__file__))
    become_subreaper()
    print(WHAT_IS_COMPARED)
    version = subprocess.run(["chromium", "--version"], capture_output=True, text=True,
                             timeout=60).stdout.strip()
    print("browser:", version, "(as root: --no-sandbox --test-type)" if os.geteuid() == 0 else "")
    xvfb = wm = bus = x = None
    with tempfile.TemporaryDirectory(prefix="quorvane-browser-") as runtime:
        os.chmod(runtime, 0o700)
        try:
            pages = os.path.join(runtime, "page")
            os.mkdir(pages)
            shutil.copy(os.path.join(here, "page", "guide.html"), pages)
            subprocess.run([sheet, pages], check=True, stdout=subprocess.DEVNULL, timeout=60)
            page = os.path.join(pages, "guide.html")

            xvfb, display = start_xvfb()
            env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("QT_", "DBUS_", "XDG_", "WAYLAND"))}
            env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb",
                       HOME=runtime)
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                   env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                   text=True, start_new_session=True)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
            infrastructure = {xvfb.pid, bus.pid}

            x = XClient(display)
            run_setting("no window manager", probe_exe, guide, page, env, rounds, runtime,
                        infrastructure, x)
            wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, start_new_session=True)
            infrastructure.add(wm.pid)
            wait_for_wm(env)
            run_setting("openbox", probe_exe, guide, page, env, rounds, runtime,
                        infrastructure, x)
        finally:
            if x:
                x.close()
            stop(wm)
            stop(bus)
            stop(xvfb)
            reap_adopted(set())


if __name__ == "__main__":
    main()
