#!/usr/bin/python3
"""A storm of input on the splash during its two seconds, on both of the
splash's paths: clicks with every button, many keys (the close key and Escape
among them) and close requests, through the window manager and straight to
the window. The hand-over comes as without it, and nothing else happens."""

import sys

from harness import (Desktop, check, for_each_splash_path, main, stays, wait_for_splash,
                     watch_handover)

HANDOVER_MIN, HANDOVER_MAX = 1.8, 3.5
# Input stops this long before the earliest hand-over, so that none of it can
# reach the main window.
STORM_UNTIL = 1.3

KEYS = ["Escape", "alt+F4", "Return", "space", "Tab", "alt+f", "x", "ctrl+q", "ctrl+w",
        "alt+space", "F1", "F10", "Up", "Down", "Left", "Right", "a", "q", "BackSpace", "Delete",
        "shift+F10", "Menu", "Super_L", "ctrl+c", "alt+Tab"]


def storm_once(d, splash, round_):
    argv = ["xdotool", "windowfocus", str(splash)]
    for i, (x, y) in enumerate([(5, 5), (94, 118), (180, 230), (60, 200)]):
        button = str(1 + (i + round_) % 3)
        argv += ["mousemove", "--window", str(splash), str(x), str(y),
                 "click", "--repeat", "2", "--delay", "1", button]
    argv += ["mousedown", "1", "mousemove", "--window", str(splash), "120", "40", "mouseup", "1",
             "click", "4", "click", "5"]
    argv += ["key", "--delay", "1"] + KEYS[round_ % 5::2]
    d.run(*argv, check_status=False)
    d.close_request(splash)
    d.delete_window(splash)


def splash_input_storm(executable, path, env):
    with Desktop() as d:
        app = d.launch(executable, env=env)
        splash = wait_for_splash(d, app)
        d.focus(splash)
        rounds = 0

        def storm():
            nonlocal rounds
            if app.elapsed() < STORM_UNTIL:
                storm_once(d, splash, rounds)
                rounds += 1

        handover = watch_handover(d, app, splash, during=storm)
        d.park_pointer()
        print(f"{rounds} rounds of input; splash gone at {handover.splash_gone:.3f} s, "
              f"main window at {handover.main_shown:.3f} s")
        check(rounds >= 3, f"only {rounds} rounds of input reached the splash")
        check(HANDOVER_MIN <= handover.splash_gone <= HANDOVER_MAX,
              f"the splash went at {handover.splash_gone:.2f} s")
        check(HANDOVER_MIN <= handover.main_shown <= HANDOVER_MAX,
              f"the main window came at {handover.main_shown:.2f} s")

        # One main window and nothing else of the program: no second window, no menu,
        # no box; and it stays that way.
        def alone():
            return (app.alive() and d.managed_windows(app) == [handover.main]
                    and d.visible_windows(app) == {handover.main})
        stays(alone, 0.8, "the main window alone")
        d.close_request(handover.main)
        status = app.wait_exit(20)
        check(status == 0, f"exit status {status}:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main(for_each_splash_path(splash_input_storm)))
