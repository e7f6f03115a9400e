#!/usr/bin/python3
"""The X server killed under the main window, at random moments while pages are
switched through the menus: the guide ends every time with the toolkit's message
about the broken connection and status 1, never silently by SIGPIPE (141), which
it ignores."""

import os
import random
import signal
import sys
import time

from harness import Desktop, check, main, wait_for_main, wait_until
from menu_input import menus_on

ROUNDS = 10
MOST_PACED = 60  # switches made one by one before the burst
MOST_BURST = 30  # switches sent at once just before the server is killed
MESSAGE = "The X11 connection broke"


def sigpipe_ignored(pid):
    with open(f"/proc/{pid}/status") as f:
        mask = next(int(line.split()[1], 16) for line in f if line.startswith("SigIgn:"))
    return bool(mask & (1 << (signal.SIGPIPE - 1)))


def lose_x_server(executable, rng, round_no):
    with Desktop() as d:
        # The guide's exit leaves the whole heap behind: that is no leak to report.
        if "ASAN_OPTIONS" in d.env:
            d.env["ASAN_OPTIONS"] += ":detect_leaks=0"
        app = d.launch(executable, name=f"round{round_no}")
        window = wait_for_main(d, app)
        # A write to the lost connection races with the guide's reading of the loss
        # and rarely comes first; when it does, only an ignored SIGPIPE keeps the
        # guide to its message and status.
        check(sigpipe_ignored(app.pid), "the guide does not ignore SIGPIPE")
        # The moment: a random number of switches through the menus, each waited
        # for, then a random burst of switches sent at once, which the guide is
        # still working through, drawing menus, when the server goes.
        paced, burst = rng.randrange(0, MOST_PACED + 1), rng.randrange(1, MOST_BURST + 1)
        menus = menus_on(d, window)
        menus.switches(paced)
        menus.burst(burst)
        menus.x.sync()
        # Stopped while it works, the guide finds the server gone when it goes on:
        # its next request may be written before it has read of the loss.
        os.kill(app.pid, signal.SIGSTOP)
        d.kill_x_server()
        os.kill(app.pid, signal.SIGCONT)
        try:
            menus.close()
        except Exception:
            pass  # its connection went with the server
        status = app.wait_exit(20)
        output = app.output()
        print(f"round {round_no}: server killed after {paced} switches and a burst of {burst}: "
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
