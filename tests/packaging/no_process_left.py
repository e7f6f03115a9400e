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
import subprocess
import sys

from xsession import XSession, poll

MAIN_TITLE = "Quorvane Strategy Guide"


def processes_on(display):
    """Pids of the processes whose environment or command line names DISPLAY."""
    found = {}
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
        wanted = display.encode()
        if b"DISPLAY=" + wanted in environ or wanted in cmdline or any(
                arg.endswith(b"=" + wanted) for arg in cmdline):
            found[int(entry)] = b" ".join(cmdline).decode(errors="replace").strip()
    return found


def main():
    exe, mode = sys.argv[1], sys.argv[2]
    with XSession(session_bus=(mode == "desktop")) as x:
        ours = {p.pid for p in x.infrastructure} | {os.getpid()}
        before = set(processes_on(x.display)) - ours
        if before:
            print("FAIL: processes on the new display before the start:", before)
            return 1
        program = subprocess.Popen([exe], env=x.env, start_new_session=True,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        leftovers = {}
        try:
            window = x.find_window(MAIN_TITLE, timeout=15)
            x.run("xdotool", "windowactivate", "--sync", window, check=True)
            x.run("xdotool", "key", "--clearmodifiers", "ctrl+q", check=True)
            status = program.wait(10)
            if status != 0:
                print(f"FAIL: the program exited with {status}\n{program.stderr.read()}")
                return 1

            def none_left():
                left = {pid: cmd for pid, cmd in processes_on(x.display).items()
                        if pid not in ours}
                leftovers.clear()
                leftovers.update(left)
                return not left

            try:
                poll(none_left, 3, "the program's processes to end")
            except TimeoutError:
                for pid, cmd in leftovers.items():
                    print(f"FAIL: left behind: {pid} {cmd}")
                return 1
        finally:
            if program.poll() is None:
                program.kill()
                program.wait()
            for pid in leftovers:
                try:
                    os.kill(pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
    print(f"PASS: nothing left behind ({mode})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
