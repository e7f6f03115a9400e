#!/usr/bin/python3
"""Screenshots of the splash and of the main window, saved to screens/ in the
test's working directory for people to look at."""

import os
import struct
import sys

from harness import Desktop, check, main, wait_for_main, wait_for_splash, wait_until

SCREENS = os.path.join(os.getcwd(), "screens")


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    check(head[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
    return struct.unpack(">II", head[16:24])


def e2e_screenshots(executable):
    with Desktop() as d:
        app = d.launch(executable)
        d.park_pointer()
        splash = wait_for_splash(d, app)
        g = d.geometry(splash)
        # The picture fills the window: once painted its area is not one flat colour.
        wait_until(lambda: d.colours(d.screenshot(os.path.join(d.tmp, "splash-area.png"),
                                                  crop=g)) > 1, 1.5, "the splash's picture")
        shot = d.screenshot(os.path.join(SCREENS, "splash.png"))
        check(png_size(shot) == (d.width, d.height), f"{shot}: size {png_size(shot)}")
        g = d.geometry(splash)
        check(g is not None and g.viewable, "the splash went before its screenshot was done")

        window = wait_for_main(d, app)
        g = d.geometry(d.frame_window(window))
        # Its first paint follows the mapping: wait until the window shows more than
        # its background and frame.
        wait_until(lambda: d.colours(d.screenshot(os.path.join(d.tmp, "main-area.png"),
                                                  crop=g)) > 8, 20, "the main window's paint")
        shot = d.screenshot(os.path.join(SCREENS, "main-window.png"))
        check(png_size(shot) == (d.width, d.height), f"{shot}: size {png_size(shot)}")
        print(f"screenshots in {SCREENS}")
        d.close_request(window)
        wait_until(lambda: not app.alive(), 20, "the program to end")


if __name__ == "__main__":
    sys.exit(main([e2e_screenshots]))
