#!/usr/bin/python3
"""On Qt's offscreen and minimal platforms the guide runs headless: the splash,
the main window two seconds later, and on until it is ended. With no X server
at all, and with one named in DISPLAY, which it then leaves alone: it is still
running 3 s after start, has put no window on the X server, and ends on
SIGTERM."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from harness import Desktop, Failure, check, main, stays, wait_until

PLATFORMS = ("offscreen", "minimal")
ALIVE_FOR = 3.0


def runs_until_ended(label, proc, output, unchanged=lambda: True):
    """Alive for ALIVE_FOR seconds with unchanged() true throughout, then ended
    by SIGTERM."""
    alive = lambda: proc.poll() is None
    try:
        stays(lambda: alive() and unchanged(), ALIVE_FOR, "the guide running")
    except Failure:
        if alive():
            raise Failure(f"{label}: the guide put a window on the X server") from None
        raise Failure(f"{label}: the guide ended with status {proc.returncode} before "
                      f"{ALIVE_FOR:.0f} s:\n{output()}") from None
    proc.send_signal(signal.SIGTERM)
    wait_until(lambda: not alive(), 10, f"{label}: the guide to end on SIGTERM")
    check(proc.returncode == -signal.SIGTERM,
          f"{label}: status {proc.returncode} after SIGTERM:\n{output()}")
    print(f"{label}: running after {ALIVE_FOR:.0f} s, ended by SIGTERM")


def without_display(executable, platform):
    tmp = tempfile.mkdtemp(prefix="quorvane-headless-")
    runtime = os.path.join(tmp, "runtime")
    os.mkdir(runtime, 0o700)
    env = {"PATH": "/usr/bin:/bin", "HOME": tmp, "XDG_RUNTIME_DIR": runtime,
           "LANG": "C.UTF-8", "QT_QPA_PLATFORM": platform,
           "DBUS_SESSION_BUS_ADDRESS": "disabled:"}
    for key in ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"):
        if key in os.environ:
            env[key] = os.environ[key]
    log_path = os.path.join(tmp, "guide.log")
    with open(log_path, "wb") as log:
        proc = subprocess.Popen([executable], env=env, stdin=subprocess.DEVNULL, stdout=log,
                                stderr=subprocess.STDOUT, start_new_session=True, cwd=tmp)

    def output():
        with open(log_path, "rb") as f:
            return f.read().decode(errors="replace")

    try:
        runs_until_ended(f"{platform}, no X server", proc, output)
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        shutil.rmtree(tmp, ignore_errors=True)


def beside_display(executable, platform):
    with Desktop() as d:
        windows = lambda: set(w.id for w in d.root.query_tree().children)
        before = windows()
        d.env["QT_QPA_PLATFORM"] = platform
        app = d.launch(executable)
        runs_until_ended(f"{platform}, DISPLAY set", app.proc, app.output,
                         lambda: windows() <= before)


def e2e_headless_platforms(executable):
    for platform in PLATFORMS:
        without_display(executable, platform)
        beside_display(executable, platform)


if __name__ == "__main__":
    sys.exit(main([e2e_headless_platforms]))
