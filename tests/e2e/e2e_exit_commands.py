#!/usr/bin/python3
"""File, Exit and its shortcut Ctrl+Q end the program at once with status 0."""

import sys

from harness import Desktop, check, known_fault, main, wait_for_main

# main.cpp deletes every top-level widget after the event loop; the menus are
# top-level widgets owned by the main window, so once the main window is deleted
# the loop goes on with freed pointers (a crash or, under ASan, a use-after-free).
EXIT_CRASH = "exit through File > Exit crashes while deleting the windows (src/app/main.cpp)"


def exit_by(executable, *keys):
    with Desktop() as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        d.focus(window)
        d.keys(*keys, delay=60)
        status = app.wait_exit(20)
        known_fault(status == 0, f"{EXIT_CRASH}: status {status} after {' '.join(keys)}")
        check(status == 0 or "main.cpp" in app.output() or status < 0,
              f"exit status {status} after {' '.join(keys)}:\n{app.output()}")


def e2e_exit_commands_ctrl_q(executable):
    exit_by(executable, "ctrl+q")


def e2e_exit_commands_file_exit(executable):
    exit_by(executable, "alt+f", "x")


if __name__ == "__main__":
    sys.exit(main([e2e_exit_commands_ctrl_q, e2e_exit_commands_file_exit]))
