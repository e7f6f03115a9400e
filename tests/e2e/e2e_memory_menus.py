#!/usr/bin/python3
"""Memory stays flat through the real menus: page switches made with key presses
(Alt+E, O, the page's access key) and right-button clicks with a key, sent
through the X server. The resident set is read after a warm-up and again after
some thousands of switches; the growth, scaled to 10,000 switches, stays within
1 MiB."""

import sys

from harness import Desktop, check, main, wait_for_main
from menu_input import rss_over_switches

WARM_UP = 200
SWITCHES = 3000
LIMIT_KIB_PER_10000 = 1024


def e2e_memory_menus(executable):
    with Desktop() as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        before, after = rss_over_switches(d, app, window, WARM_UP, SWITCHES)
        check(app.alive(), f"the program ended during the switches:\n{app.output()}")
        per_10000 = (after - before) * 10000 / SWITCHES
        print(f"VmRSS {before} KiB after {WARM_UP} switches, {after} KiB after {SWITCHES} more: "
              f"{per_10000:.0f} KiB per 10,000 switches")
        check(per_10000 <= LIMIT_KIB_PER_10000,
              f"memory grows {per_10000:.0f} KiB per 10,000 switches through the menus "
              f"(at most {LIMIT_KIB_PER_10000})")


if __name__ == "__main__":
    sys.exit(main([e2e_memory_menus]))
