#!/usr/bin/env python3
"""Start-up benchmark: the guide against a bare Qt program of the same shape.

Usage: startup.py BUILD_DIR [ROUNDS]

In a private Xvfb, without and then with a window manager (openbox), and with a
private session bus as on a desktop, it runs each program once to warm the
caches and then ROUNDS times, alternating, under bench_probe. It prints for
each figure the min / median / max of both programs and of their ratio, taken
round by round, and the shared libraries the guide loads beyond the bare one.
"""
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time


def start_xvfb():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24",
                             "-nolisten", "tcp"], pass_fds=(write,), stderr=subprocess.DEVNULL,
                            start_new_session=True)
    os.close(write)
    with os.fdopen(read) as f:
        display = ":" + f.readline().strip()
    return xvfb, display


def wait_for_wm(env, deadline=10.0):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        out = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=env,
                             capture_output=True, text=True).stdout
        if "window id" in out:
            return
        time.sleep(0.05)
    sys.exit("openbox did not start")


def stop(proc):
    if proc and proc.poll() is None:
        os.killpg(proc.pid, signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def probe(probe_exe, program, env):
    out = subprocess.run([probe_exe, program], env=env, capture_output=True, text=True,
                         timeout=60).stdout
    lines = out.splitlines()
    figures = dict(kv.split("=", 1) for kv in lines[0].split()) if lines else {}
    figures = {k: int(v) for k, v in figures.items()}
    libs = {line[4:] for line in lines[1:] if line.startswith("lib=")}
    if figures.get("ok") != 1:
        print("  run failed:", out.strip()[:300])
        return None, libs
    f = figures
    derived = {
        "exec to splash mapped (ms)": f["splash_mapped"] / 1000,
        "exec to splash drawn (ms)": f["splash_drawn"] / 1000,
        "splash created to unmapped (ms)": (f["splash_unmapped"] - f["splash_created"]) / 1000,
        "splash unmapped to main mapped (ms)": (f["main_mapped"] - f["splash_unmapped"]) / 1000,
        "main mapped to first paint (ms)": (f["main_drawn"] - f["main_mapped"]) / 1000,
        "splash unmapped to main drawn (ms)": (f["main_drawn"] - f["splash_unmapped"]) / 1000,
        "peak RSS (KiB)": f["maxrss_kb"],
        "CPU time (ms)": f["cpu_us"] / 1000,
        "shared libraries": f["libs"],
    }
    return derived, libs


def summary(values, digits=2):
    return (f"{min(values):9.{digits}f} {statistics.median(values):9.{digits}f} "
            f"{max(values):9.{digits}f}")


def print_comparison(pairs, left, right, ratio_title, ratio, width=38, digits=2):
    """One row per figure: min / median / max of both sides, then the ratio taken
    round by round; ratio(a, b) gets the two sides' values of one round."""
    print(f"{'figure':{width}} {left + ': min    median       max':30}   "
          f"{right + ': min    median       max':30}   {ratio_title}: min median max")
    for figure in pairs[0][0]:
        a = [p[0][figure] for p in pairs]
        b = [p[1][figure] for p in pairs]
        ratios = [r for r in (ratio(x, y) for x, y in zip(a, b)) if r is not None]
        text = (f"{min(ratios):6.2f} {statistics.median(ratios):6.2f} {max(ratios):6.2f}"
                if ratios else "")
        print(f"{figure:{width}} {summary(a, digits)}   {summary(b, digits)}   {text}")


def run_setting(name, probe_exe, guide, bare, env, rounds):
    print(f"\n== {name}: {rounds} rounds after one warm-up ==")
    probe(probe_exe, guide, env)
    probe(probe_exe, bare, env)
    runs = {"guide": [], "bare": []}
    libs = {"guide": set(), "bare": set()}
    for _ in range(rounds):
        for key, program in (("guide", guide), ("bare", bare)):
            figures, loaded = probe(probe_exe, program, env)
            libs[key] |= loaded
            runs[key].append(figures)
    pairs = [(g, b) for g, b in zip(runs["guide"], runs["bare"]) if g and b]
    if not pairs:
        print("no complete round")
        return
    print_comparison(pairs, "guide", "bare", "ratio",
                     lambda guide_value, bare_value: guide_value / bare_value if bare_value
                     else None)
    extra = sorted(libs["guide"] - libs["bare"])
    print(f"shared libraries loaded by the guide and not by the bare shape: {len(extra)}")
    for lib in extra:
        print("   ", lib)


def main():
    build = os.path.abspath(sys.argv[1])
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    probe_exe = os.path.join(build, "bench", "bench_probe")
    guide = os.path.join(build, "quorvane-guide")
    bare = os.path.join(build, "bench", "bench_bare_shape")
    xvfb = wm = bus = None
    with tempfile.TemporaryDirectory(prefix="quorvane-bench-") as runtime:
        os.chmod(runtime, 0o700)
        try:
            xvfb, display = start_xvfb()
            env = {k: v for k, v in os.environ.items()
                   if not k.startswith(("QT_", "DBUS_", "XDG_", "WAYLAND"))}
            env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb")
            bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                   env=env, stdout=subprocess.PIPE, text=True,
                                   start_new_session=True)
            env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()

            run_setting("no window manager", probe_exe, guide, bare, env, rounds)
            wm = subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL, start_new_session=True)
            wait_for_wm(env)
            run_setting("openbox", probe_exe, guide, bare, env, rounds)

            print("\n== in process: page switch and pictures (xcb, no window manager) ==")
            stop(wm)
            wm = None
            out = subprocess.run([os.path.join(build, "bench", "bench_inprocess")], env=env,
                                 capture_output=True, text=True, timeout=600)
            for line in out.stdout.splitlines():
                if line.startswith("RESULT") or "per iteration" in line or line.startswith(
                        ("PASS", "FAIL", "Totals")):
                    print(line.strip())
        finally:
            stop(wm)
            stop(bus)
            stop(xvfb)


if __name__ == "__main__":
    main()
