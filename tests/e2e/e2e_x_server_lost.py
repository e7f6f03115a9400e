#!/usr/bin/python3
"""The X server killed under the main window, at random moments while pages are
switched through the menus: the guide ends every time with the toolkit's message
about the broken connection and status 1, never silently by SIGPIPE (141)."""

import os
import random
import sys
import threading
import time

from harness import Desktop, check, main, menu_bar_height, wait_for_main, wait_until
from menu_input import MenuInput

ROUNDS = 10
LATEST_KILL = 0.4  # seconds after the main window is up
MESSAGE = "The X11 connection broke"


def lose_x_server(executable, rng, round_no):
    with Desktop() as d:
        # The guide's exit leaves the whole heap behind: that is no leak to report.
        if "ASAN_OPTIONS" in d.env:
            d.env["ASAN_OPTIONS"] += ":detect_leaks=0"
        app = d.launch(executable, name=f"round{round_no}")
        window = wait_for_main(d, app)
        d.focus(window)
        origin = d.geometry(window)
        delay = rng.uniform(0.0, LATEST_KILL)
        killer = threading.Timer(delay, d.kill_x_server)
        menus = MenuInput(d.env["DISPLAY"])
        menus.move_pointer(origin.x + 140, origin.y + menu_bar_height(d, window) + 50)
        killer.start()
        try:
            # Input until the server goes: the guide is busy with menus when it does.
            while killer.is_alive():
                menus.switches(1)
        except Exception:
            pass  # this driver's own connection broke with the server
        finally:
            killer.join()
            try:
                menus.close()
            except Exception:
                pass
            d.x = None  # the harness's connection went with the server
        status = app.wait_exit(20)
        output = app.output()
        print(f"round {round_no}: server killed {delay * 1000:.0f} ms after the main window, "
              f"status {status}")
        check(status == 1 and MESSAGE in output,
              f"round {round_no}: status {status} (141 is SIGPIPE), output:\n{output}")


def e2e_x_server_lost(executable):
    seed = int(os.environ.get("QUORVANE_SEED", time.time_ns() % 2**32))
    print(f"seed {seed} (QUORVANE_SEED={seed} repeats this run)")
    rng = random.Random(seed)
    for round_no in range(1, ROUNDS + 1):
        lose_x_server(executable, rng, round_no)


if __name__ == "__main__":
    sys.exit(main([e2e_x_server_lost]))
