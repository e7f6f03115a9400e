#!/usr/bin/python3
"""File, Exit and its shortcut Ctrl+Q end the program at once with status 0."""

import sys

from harness import Desktop, check, main, wait_for_main

def exit_by(executable, *keys):
    with Desktop() as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        d.focus(window)
        d.keys(*keys, delay=60)
        status = app.wait_exit(20)
        check(status == 0, f"exit status {status} after {' '.join(keys)}:\n{app.output()}")


def e2e_exit_commands_ctrl_q(executable):
    exit_by(executable, "ctrl+q")


def e2e_exit_commands_file_exit(executable):
    exit_by(executable, "alt+f", "x")


if __name__ == "__main__":
    sys.exit(main([e2e_exit_commands_ctrl_q, e2e_exit_commands_file_exit]))
