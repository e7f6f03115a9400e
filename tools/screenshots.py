#!/usr/bin/python3
"""Screenshots of the splash and of the main window, for people to look at.

Usage: tools/screenshots.py EXECUTABLE [DIR]

Starts the program on a private desktop (the end-to-end tests' own) and writes
splash.png and main-window.png, each of the whole screen, to DIR (default
screens/ in the current directory). It checks nothing; the end-to-end tests do.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Desktop, wait_for_main, wait_for_splash, wait_until  # noqa: E402


def screenshots(executable, out):
    with Desktop() as d:
        app = d.launch(executable)
        d.park_pointer()
        splash = wait_for_splash(d, app)
        g = d.geometry(splash)
        # Once painted, the splash is not one flat colour.
        wait_until(lambda: d.colours(d.screenshot(os.path.join(d.tmp, "splash-area.png"),
                                                  crop=g)) > 1, 1.5, "the splash's picture")
        print(d.screenshot(os.path.join(out, "splash.png")))

        window = wait_for_main(d, app)
        g = d.geometry(d.frame_window(window))
        # Its first paint follows the mapping: wait until the window shows more than
        # its background and frame.
        wait_until(lambda: d.colours(d.screenshot(os.path.join(d.tmp, "main-area.png"),
                                                  crop=g)) > 8, 20, "the main window's paint")
        print(d.screenshot(os.path.join(out, "main-window.png")))
        d.close_request(window)
        app.wait_exit(20)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2])
    screenshots(os.path.abspath(sys.argv[1]),
                os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else "screens"))
