#!/usr/bin/env python3
"""The guide leaves no process behind when it exits.

Usage: no_process_left.py EXECUTABLE {desktop|no-session-bus}

desktop: a session bus runs, as on a desktop. no-session-bus: there is none
(no DBUS_SESSION_BUS_ADDRESS), where libdbus would start one with dbus-launch
that stays after the program that asked for it.

The program runs in its own X server with a window manager, reaches its main
window and is ended with Ctrl+Q. Every process that still carries the mark the
harness gave this run of the program (an environment variable that whatever
the program starts inherits) is then a leftover; a leftover fails the test
(and is ended). Processes of other tests, on other displays or on a display
number used again, carry other marks.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop, Failure, check, main, wait_for_main, wait_until  # noqa: E402


def no_process_left(executable, mode):
    with Desktop(dbus=True if mode == "desktop" else None) as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        d.focus(window)
        d.keys("ctrl+q")
        status = app.wait_exit(10)
        check(status == 0, f"the program exited with {status}\n{app.output()}")
        try:
            wait_until(lambda: not app.processes(), 3, "the program's processes to end")
        except Failure:
            left = app.processes()
            # The desktop's close ends them.
            raise Failure("left behind: " + "; ".join(f"{p} {c}" for p, c in left.items()))


if __name__ == "__main__":
    sys.exit(main([no_process_left]))
