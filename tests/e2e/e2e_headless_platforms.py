#!/usr/bin/python3
"""On Qt's offscreen and minimal platforms, with no X server at all, the guide
runs headless: the splash, the main window two seconds later, and on until it
is ended. It is still running 3 s after start and ends on SIGTERM."""

import os
import shutil
import signal
import subprocess
import sys
import tempfile

from harness import Failure, check, main, stays, wait_until

PLATFORMS = ("offscreen", "minimal")
ALIVE_FOR = 3.0


def run_headless(executable, platform):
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
        alive = lambda: proc.poll() is None
        try:
            stays(alive, ALIVE_FOR, "the guide running")
        except Failure:
            raise Failure(f"{platform}: the guide ended with status {proc.returncode} "
                                 f"before {ALIVE_FOR:.0f} s:\n{output()}") from None
        proc.send_signal(signal.SIGTERM)
        wait_until(lambda: not alive(), 10, f"{platform}: the guide to end on SIGTERM")
        check(proc.returncode == -signal.SIGTERM,
              f"{platform}: status {proc.returncode} after SIGTERM:\n{output()}")
        print(f"{platform}: running after {ALIVE_FOR:.0f} s, ended by SIGTERM")
    finally:
        if proc.poll() is None:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
        shutil.rmtree(tmp, ignore_errors=True)


def e2e_headless_platforms(executable):
    for platform in PLATFORMS:
        run_headless(executable, platform)


if __name__ == "__main__":
    sys.exit(main([e2e_headless_platforms]))
