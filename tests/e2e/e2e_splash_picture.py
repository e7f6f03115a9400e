#!/usr/bin/python3
"""The splash window, drawn by the launcher or by the toolkit, shows its picture
at natural size: all 188 columns and rows 0 to 236 of the 188 x 239 picture,
one picture pixel to one screen pixel (at a scale of 2 or 3, from
QT_SCALE_FACTOR or from Xft.dpi, to a block of 2 x 2 or 3 x 3); the picture's
last two rows lie below the window's edge and never show. On the launcher's
path the splash is the launcher's own, at every one of those scales.

Usage: e2e_splash_picture.py EXECUTABLE PICTURE_SHEET_TOOL
The tool writes the program's own pictures as PNG files: the expected pixels."""

import os
import subprocess
import sys

from harness import (Desktop, check, for_each_splash_path, main, wait_for_main, wait_for_splash,
                     wait_until)


def differing_pixels(d, a, b):
    """How many pixels of two same-sized pictures differ (ImageMagick's count)."""
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], env=d.env,
                            capture_output=True, text=True, timeout=60)
    return int(float(result.stderr.split()[0]))


# At a whole-number scale each picture pixel is a block of scale x scale screen
# pixels, on both paths: the launcher's splash pixel for pixel the toolkit's.
# The scale comes from QT_SCALE_FACTOR, or from Xft.dpi as a scaled desktop
# session sets it.
SCALES = (("1", None), ("2", None), ("3", None), ("2", 192))


def splash_picture(executable, path, env, sheet_tool):
    for scale, dpi in SCALES:
        splash_picture_at(executable, path, env, sheet_tool, scale, dpi)


def client_of(window):
    """The X client that made a window: the bits of its id above Xvfb's 21 bits of
    resource number."""
    return window >> 21


def splash_picture_at(executable, path, env, sheet_tool, scale, dpi):
    with Desktop() as d:
        if dpi is None:
            env = {**env, "QT_SCALE_FACTOR": scale}
        else:
            subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n".encode(), env=d.env,
                           check=True, timeout=30)
        where = f"{path}, scale {scale}" + (f" (Xft.dpi {dpi})" if dpi else "")
        pictures = os.path.join(d.tmp, "pictures")
        subprocess.run([sheet_tool, pictures], check=True, capture_output=True, timeout=60)
        whole = os.path.join(pictures, "splash.png")
        shown = os.path.join(d.tmp, "splash-shown.png")
        # -scale enlarges by whole blocks, each pixel repeated.
        d.run("convert", whole, "-crop", "188x237+0+0", "+repage", "-scale", f"{scale}00%",
              shown)
        hidden = os.path.join(d.tmp, "splash-hidden.png")
        d.run("convert", whole, "-crop", "188x2+0+237", "+repage", hidden)

        app = d.launch(executable, env=env)
        d.park_pointer()
        splash = wait_for_splash(d, app)
        g = d.geometry(splash)
        size = (188 * int(scale), 237 * int(scale))
        check((g.width, g.height) == size, f"{where}: splash window {g}")
        shot = os.path.join(d.tmp, "splash-screen.png")
        wait_until(lambda: differing_pixels(d, d.screenshot(shot, crop=g), shown) == 0, 1.5,
                   f"{where}: the splash window to show rows 0 to 236 of its picture "
                   f"exactly, each pixel a {scale} x {scale} block")
        # The launcher's splash comes from a connection of its own, the toolkit's
        # from the one its main window comes from.
        main_window = wait_for_main(d, app)
        check((client_of(splash) != client_of(main_window)) == (path == "xcb"),
              f"{where}: the splash {hex(splash)} and the main window {hex(main_window)} "
              f"{'share' if path == 'xcb' else 'do not share'} an X client: the wrong one drew "
              f"the splash")
        print(f"{where}: the splash shows its picture exactly, {g}, drawn by "
              f"{'the launcher' if path == 'xcb' else 'the toolkit'}")
        # The hidden rows carry drawing (the lower ends of lines), so their absence
        # from the screen is not an accident of a blank picture.
        check(int(d.run("identify", "-format", "%k", hidden)) > 1,
              "the picture's last two rows are blank")


if __name__ == "__main__":
    sys.exit(main(for_each_splash_path(splash_picture)))
