#!/usr/bin/env python3
"""The guide leaves no process behind when it exits.

Usage: no_process_left.py EXECUTABLE {desktop|no-session-bus}

desktop: a session bus runs, as on a desktop. no-session-bus: there is none
(no DBUS_SESSION_BUS_ADDRESS), where libdbus would start one with dbus-launch
that stays after the program that asked for it.

The program runs in its own X server with a window manager, reaches its main
window and is ended with Ctrl+Q. Every process that refers to the test's
display, by its environment or its command line, is then either one the test
started itself or a leftover; a leftover fails the test (and is ended).
"""
import os
import signal
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop, Failure, check, main, wait_for_main, wait_until  # noqa: E402


def processes_on(display):
    """Pids and command lines of the processes whose environment or command line
    names DISPLAY."""
    found = {}
    wanted = display.encode()
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environ = f.read().split(b"\0")
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                cmdline = f.read().split(b"\0")
        except OSError:
            continue  # gone, or a kernel thread
        if b"DISPLAY=" + wanted in environ or wanted in cmdline or any(
                arg.endswith(b"=" + wanted) for arg in cmdline):
            found[int(entry)] = b" ".join(cmdline).decode(errors="replace").strip()
    return found


def no_process_left(executable, mode):
    with Desktop(dbus=True if mode == "desktop" else None) as d:
        display = d.env["DISPLAY"]
        ours = {p.pid for p in d.procs} | {os.getpid()}
        before = set(processes_on(display)) - ours
        check(not before, f"processes on the new display before the start: {before}")
        app = d.launch(executable)
        window = wait_for_main(d, app)
        d.focus(window)
        d.keys("ctrl+q")
        status = app.wait_exit(10)
        check(status == 0, f"the program exited with {status}\n{app.output()}")
        left = {}

        def none_left():
            left.clear()
            left.update((pid, cmd) for pid, cmd in processes_on(display).items()
                        if pid not in ours)
            return not left

        try:
            wait_until(none_left, 3, "the program's processes to end")
        except Failure:
            for pid in left:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
            raise Failure("left behind: " + "; ".join(f"{p} {c}" for p, c in left.items()))


if __name__ == "__main__":
    sys.exit(main([no_process_left]))
