#!/usr/bin/env python3
"""Start-up benchmark: the guide against a bare Qt program of the same shape.

Usage: startup.py BUILD_DIR [ROUNDS] [--page-switch | --first-pixels]

With --page-switch it runs only the page switch part (below), ROUNDS times;
with --first-pixels only the first splash pixels at scale 1, at scale 2 and
through XWayland (weston, headless), guide against bare.

In a private X server (the end-to-end tests' desktop: Xvfb, a session bus),
without and then with a window manager (openbox), it runs three programs in
turn under bench_probe, ROUNDS rounds each with warm file caches (after one
warm-up round) and with cold ones (the page cache dropped before every run,
where the machine allows it):

  guide    the guide as it starts on X11: the launcher's splash, then the toolkit
  toolkit  the guide with its splash left to the toolkit (another platform named
           first in QT_QPA_PLATFORM, which the toolkit skips)
  bare     a bare Qt program of the guide's shape

For each figure it prints the median of each program and the ratio guide / bare
taken round by round (min, median, max). Then it switches pages through the real
menus of the guide, of the bare program and of the bare program with the guide's
menu mends (Alt+E, O, then 1 or 3, typed through XTEST, as a user would; each
switch changes the page's caption, picture, text and check marks) and times the key press that picks the page to the main
window's last repaint (the X damage extension's reports), beside the in-process
figure. It asserts nothing.
"""
import os
import select
import signal
import statistics
import subprocess
import sys
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import damage, xtest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Desktop, wait_until  # noqa: E402

SWITCHES = 40
QUIET = 0.15  # no repaint for this long: the switch is over

TOOLKIT_SPLASH = {"QT_QPA_PLATFORM": "wayland;xcb"}


def drop_caches():
    """Empties the page cache; False where the machine does not allow it."""
    try:
        os.sync()
        with open("/proc/sys/vm/drop_caches", "w") as f:
            f.write("3\n")
        return True
    except OSError:
        return False


def probe(probe_exe, program, env):
    out = subprocess.run([probe_exe, program], env=env, capture_output=True, text=True,
                         timeout=90).stdout
    lines = out.splitlines()
    f = {k: int(v) for k, v in (kv.split("=", 1) for kv in lines[0].split())} if lines else {}
    if f.get("ok") != 1:
        print("  run failed:", out.strip()[:300])
        return None
    figures = {
        "exec to splash mapped (ms)": f["splash_mapped"] / 1000,
        "exec to first splash pixels (ms)": f["splash_drawn"] / 1000,
        "splash created to unmapped (ms)": (f["splash_unmapped"] - f["splash_created"]) / 1000,
        "splash unmapped to main mapped (ms)": (f["main_mapped"] - f["splash_unmapped"]) / 1000,
        "splash unmapped to main drawn (ms)": (f["main_drawn"] - f["splash_unmapped"]) / 1000,
        "peak RSS (KiB)": f["maxrss_kb"],
        "CPU time (ms)": f["cpu_us"] / 1000,
        "shared libraries": f["libs"],
    }
    if f.get("switches", 0) > 0:
        figures["page switch, key to repaint (ms)"] = f["switch_median"] / 1000
    return figures


def run_setting(title, probe_exe, programs, env, rounds, cold):
    if cold and not drop_caches():
        print(f"\n== {title}, cold caches: skipped, the page cache cannot be dropped here "
              "(needs root and a writable /proc/sys/vm/drop_caches) ==")
        return
    print(f"\n== {title}, {'cold caches: page cache dropped before every run' if cold else 'warm caches'}"
          f": {rounds} rounds ==")
    if not cold:
        for _name, program, extra in programs:
            probe(probe_exe, program, {**env, **extra})
    runs = {name: [] for name, *_ in programs}
    for _ in range(rounds):
        for name, program, extra in programs:
            if cold:
                drop_caches()
            runs[name].append(probe(probe_exe, program, {**env, **extra}))
    complete = [i for i in range(rounds) if all(runs[n][i] for n in runs)]
    if not complete:
        print("no complete round")
        return
    names = [name for name, *_ in programs]
    header = "".join(f"{n:>10}" for n in names)
    print(f"{'figure (median)':40}{header}   guide/bare: min median   max")
    for figure in runs[names[0]][complete[0]]:
        medians = "".join(
            f"{statistics.median(runs[n][i][figure] for i in complete):10.2f}" for n in names)
        ratios = [runs["guide"][i][figure] / runs["bare"][i][figure] for i in complete
                  if runs["bare"][i][figure]]
        text = (f"{min(ratios):10.2f} {statistics.median(ratios):6.2f} {max(ratios):5.2f}"
                if ratios else "")
        print(f"{figure:40}{medians}   {text}")


# The first pixels, side by side where the launcher's splash now also shows:
# at scale 1 and 2 without a window manager, and through XWayland in a Wayland
# session (weston, headless). The toolkit's own splash is forced by naming a
# platform that does not exist before xcb, which the toolkit skips; the bare
# program is told xcb, as it would otherwise take Wayland in that session.
FIRST_PIXELS = "exec to first splash pixels (ms)"
FIRST_PIXEL_SETTINGS = (
    ("scale 1, no window manager", {"wm": None}, {}),
    ("scale 2, no window manager", {"wm": None}, {"QT_SCALE_FACTOR": "2"}),
    ("XWayland (weston 10, headless), scale 1", {"wm": None, "weston": "headless"}, {}),
)
NO_SUCH_PLATFORM_FIRST = {"QT_QPA_PLATFORM": "quorvane-none;xcb"}


def run_first_pixels(probe_exe, guide, bare, rounds, only=None):
    """Each setting in a process of its own: python-xlib keeps the extension events
    of one X server for the connections after it, which XWayland's break."""
    if only is None:
        print(f"\n== exec to first splash pixels, warm caches: {rounds} rounds (medians; ratio "
              "guide / bare round by round) ==", flush=True)
        for n in range(len(FIRST_PIXEL_SETTINGS)):
            subprocess.run([sys.executable, os.path.abspath(__file__),
                            os.path.dirname(os.path.dirname(probe_exe)), str(rounds),
                            "--first-pixels", str(n)], timeout=1800)
        return
    for title, desktop, extra in FIRST_PIXEL_SETTINGS[only:only + 1]:
        programs = [("guide", guide, extra), ("toolkit", guide, {**extra, **NO_SUCH_PLATFORM_FIRST}),
                    ("bare", bare, {**extra, "QT_QPA_PLATFORM": "xcb"})]
        try:
            with Desktop(**desktop) as d:
                for _name, program, env in programs:
                    probe(probe_exe, program, {**d.env, **env})  # warm-up
                runs = {name: [] for name, *_ in programs}
                for _ in range(rounds):
                    for name, program, env in programs:
                        runs[name].append(probe(probe_exe, program, {**d.env, **env}))
        except Exception as error:  # weston missing, say: the other settings still count
            print(f"{title}: not measured: {error}")
            continue
        complete = [i for i in range(rounds) if all(runs[n][i] for n in runs)]
        if not complete:
            print(f"{title}: no complete round")
            continue
        medians = {n: statistics.median(runs[n][i][FIRST_PIXELS] for i in complete) for n in runs}
        ratios = [runs["guide"][i][FIRST_PIXELS] / runs["bare"][i][FIRST_PIXELS]
                  for i in complete]
        print(f"{title:42} guide {medians['guide']:6.2f}  toolkit {medians['toolkit']:6.2f}  "
              f"bare {medians['bare']:6.2f} ms   guide/bare {statistics.median(ratios):.2f} "
              f"(min {min(ratios):.2f}, max {max(ratios):.2f}; {len(complete)} rounds)")


def main_window(d, app):
    """The program's main window: its viewable managed window 402 pixels wide."""
    def found():
        for w in d.managed_windows(app) if d.wm else d.visible_windows(app):
            g = d.geometry(w)
            if g and g.viewable and g.width == 402 and not g.override_redirect:
                return w
        return None
    return wait_until(found, 30, "the main window")


def page_switches(d, program, env, switches):
    """Key press to last repaint, in ms, for each switch through Edit > Goto to."""
    app = d.launch(program, env=env, name="switch")
    window = main_window(d, app)
    x = xdisplay.Display(d.env["DISPLAY"])
    x.damage_query_version()
    x.create_resource_object("window", window).damage_create(damage.DamageReportRawRectangles)
    x.sync()

    def key(name, down):
        code = x.keysym_to_keycode(XK.string_to_keysym(name))
        xtest.fake_input(x, X.KeyPress if down else X.KeyRelease, code)
        x.flush()

    def tap(name):
        key(name, True)
        key(name, False)

    def drain(quiet):
        """Reads damage until none comes for `quiet` seconds; the time of the last."""
        last = None
        while True:
            while x.pending_events():
                event = x.next_event()
                if event.type == x.extension_event.DamageNotify:
                    last = time.monotonic()
            if not select.select([x.fileno()], [], [], quiet)[0]:
                return last

    times = []
    d.focus(window)
    drain(0.3)
    for n in range(switches):
        key("Alt_L", True)
        tap("e")
        key("Alt_L", False)
        drain(0.05)  # the menu opens: not what is timed
        tap("o")
        drain(0.05)
        drain(0.02)
        start = time.monotonic()
        tap("1" if n % 2 else "3")
        last = drain(QUIET)
        if last is not None:
            times.append((last - start) * 1000)
    x.close()
    app.end()
    return times


def run_page_switches(build, programs):
    for title, wm in (("no window manager", None), ("openbox", "openbox")):
        print(f"\n== page switch through the menus, {title}: key press to last repaint, "
              f"{SWITCHES} switches ==")
        with Desktop(wm=wm) as d:
            for name, program, extra in programs:
                times = page_switches(d, program, {**d.env, **extra}, SWITCHES)
                if times:
                    print(f"{name:10} min {min(times):6.2f}  median {statistics.median(times):6.2f}"
                          f"  max {max(times):6.2f} ms  ({len(times)} switches)")
                else:
                    print(f"{name:10} no repaint seen")


def run_in_process(build):
    print("\n== in process: page switch and pictures (xcb, no window manager) ==")
    with Desktop(wm=None) as d:
        out = subprocess.run([os.path.join(build, "bench", "bench_inprocess")], env=d.env,
                             capture_output=True, text=True, timeout=600)
        for line in out.stdout.splitlines():
            if line.startswith("RESULT") or "per iteration" in line or line.startswith(
                    ("PASS", "FAIL", "Totals")):
                print(line.strip())


def main():
    # A termination request still ends the private desktops and their processes.
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, lambda n, _f: sys.exit(128 + n))
    flags = ("--page-switch", "--first-pixels")
    args = [a for a in sys.argv[1:] if a not in flags]
    setting = None
    if "--first-pixels" in sys.argv[1:] and len(args) > 2:
        setting = int(args.pop(2))  # one setting of the first pixels, in this process
    build = os.path.abspath(args[0])
    rounds = int(args[1]) if len(args) > 1 else 10
    probe_exe = os.path.join(build, "bench", "bench_probe")
    guide = os.path.join(build, "quorvane-guide")
    bare = os.path.join(build, "bench", "bench_bare_shape")
    mended = os.path.join(build, "bench", "bench_bare_shape_mended")
    programs = [("guide", guide, {}), ("toolkit", guide, TOOLKIT_SPLASH), ("bare", bare, {})]
    switchers = [("guide", guide, {}), ("bare", bare, {}), ("mended", mended, {})]
    if "--first-pixels" in sys.argv[1:]:
        run_first_pixels(probe_exe, guide, bare, rounds, setting)
        return
    if "--page-switch" in sys.argv[1:]:
        for _ in range(rounds):
            run_page_switches(build, switchers)
        run_in_process(build)
        return
    for title, wm in (("no window manager", None), ("openbox", "openbox")):
        with Desktop(wm=wm) as d:
            for cold in (False, True):
                run_setting(title, probe_exe, programs, d.env, rounds, cold)

    run_first_pixels(probe_exe, guide, bare, rounds)
    run_page_switches(build, switchers)
    run_in_process(build)


if __name__ == "__main__":
    main()
