#!/usr/bin/python3
"""Screenshots of the guide for a software centre's page, made the same way
every time.

Usage: tools/screenshots.py EXECUTABLE [DIR]

Starts the program on a private desktop (the end-to-end tests' own: Xvfb at
1024 x 768 x 24, openbox, the C.UTF-8 locale, the pointer parked in a corner)
and writes to DIR (default screens/ in the current directory):

- splash.png: the splash window;
- main-window.png: the main window with its frame, on the introduction page;
- chapter-2.png: the same on chapter 2, whose maze map shows the way through,
  chosen from the Goto menu by keyboard.

Each picture is taken once the window has stopped changing (two captures in a
row alike), cropped to the window, and written without the times and names
ImageMagick would put in the file, so that two runs of one build give the same
bytes. AppStream wants every screenshot at a web address of its own: a
packager publishes these files and lists them in the metainfo's
<screenshots>. The tool checks nothing; the end-to-end tests do.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from harness import Desktop, wait_for_main, wait_for_splash, wait_until  # noqa: E402

# ImageMagick's PNG options: no time chunks (tIME, and the date:create and
# date:modify texts), no other text or profile.
PNG_OPTIONS = ["-strip", "-define", "png:exclude-chunks=date,time"]


def capture(d, geometry, path):
    """The part of the screen under geometry, once two captures in a row are alike."""
    previous = None

    def settled():
        nonlocal previous
        raw = os.path.join(d.tmp, "capture.rgb")
        d.run("import", "-window", "root", "-crop",
              f"{geometry.width}x{geometry.height}+{geometry.x}+{geometry.y}", "+repage",
              "-depth", "8", f"rgb:{raw}", timeout=60)
        with open(raw, "rb") as f:
            pixels = f.read()
        alike, previous = pixels == previous, pixels
        # Painted: more than the background and the frame.
        return alike and len(set(pixels[i:i + 3] for i in range(0, len(pixels), 3))) > 2

    wait_until(settled, 20, f"{os.path.basename(path)} to settle")
    d.run("convert", "-size", f"{geometry.width}x{geometry.height}", "-depth", "8",
          f"rgb:{os.path.join(d.tmp, 'capture.rgb')}", *PNG_OPTIONS, path, timeout=60)
    print(path)
    return path


def screenshots(executable, out):
    os.makedirs(out, exist_ok=True)
    with Desktop() as d:
        app = d.launch(executable)
        d.park_pointer()
        splash = wait_for_splash(d, app)
        capture(d, d.geometry(splash), os.path.join(out, "splash.png"))

        window = wait_for_main(d, app)
        frame = d.frame_window(window)
        capture(d, d.geometry(frame), os.path.join(out, "main-window.png"))
        d.focus(window)
        d.keys("alt+e", "o", "2")
        wait_until(lambda: not d.popups(app), 10, "the Goto menu to close")
        capture(d, d.geometry(frame), os.path.join(out, "chapter-2.png"))
        d.close_request(window)
        app.wait_exit(20)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2])
    screenshots(os.path.abspath(sys.argv[1]),
                os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else "screens"))
