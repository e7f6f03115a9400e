#!/usr/bin/env python3
"""At a device pixel ratio of 2 the main window scales as a whole, and every
picture pixel shows as a 2 x 2 block of its own colour, never smoothed.

Usage: high_density.py EXECUTABLE

The program runs twice in its own X server with a window manager, at
QT_SCALE_FACTOR 1 and 2. At 1 the window has its designed client size (402
wide); at 2 it is exactly twice as wide and high. The "Map not selected"
picture shown at start (113 x 128, 8 px into the map frame's client corner,
16 px below the menu bar) is then compared block by block: each 2 x 2 block of
the scaled picture is one colour, and that colour is the pixel at scale 1.
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop, check, main, wait_for_main, wait_until  # noqa: E402

CLIENT_WIDTH, CLIENT_HEIGHT = 402, 285  # below the menu bar, at scale 1
PICTURE_LEFT, PICTURE_TOP, PICTURE_WIDTH, PICTURE_HEIGHT = 16, 16, 113, 128  # in the client area


def read_ppm(data):
    """(width, height, rows of (r, g, b)) from a binary PPM."""
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    pos += 1
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos:pos + width * height * 3]
    return width, height, [[tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])
                            for x in range(width)] for y in range(height)]


def screenshot(d, window):
    data = subprocess.run(["import", "-window", str(window), "-depth", "8", "ppm:-"],
                          env=d.env, capture_output=True, timeout=30).stdout
    return read_ppm(data)


def stable_shot(d, window):
    """A screenshot that matches the one before it: the window has been drawn."""
    last = [None]

    def settled():
        shot = screenshot(d, window)
        same = shot == last[0]
        last[0] = shot
        return shot if same else None

    return wait_until(settled, 15, "the main window to be drawn and settle")


def main_window_shot(exe, scale):
    with Desktop(width=1280, height=1024) as d:
        d.env["QT_SCALE_FACTOR"] = str(scale)
        app = d.launch(exe)
        window = wait_for_main(d, app)
        d.park_pointer()  # no tooltip over the picture
        return stable_shot(d, window)


def high_density_pictures(exe):
    failures = []
    w1, h1, one = main_window_shot(exe, 1)
    w2, h2, two = main_window_shot(exe, 2)
    bar = h1 - CLIENT_HEIGHT
    print(f"scale 1: {w1} x {h1} (menu bar {bar}); scale 2: {w2} x {h2}")
    if w1 != CLIENT_WIDTH or not 10 <= bar <= 40:
        failures.append(f"at scale 1 the window is {w1} x {h1}, not {CLIENT_WIDTH} wide with "
                        f"{CLIENT_HEIGHT} below a menu bar")
    if (w2, h2) != (2 * w1, 2 * h1):
        failures.append(f"at scale 2 the window is {w2} x {h2}, not {2 * w1} x {2 * h1}")

    if not failures:
        top = bar + PICTURE_TOP
        mixed = wrong = 0
        first = None
        for y in range(PICTURE_HEIGHT):
            for x in range(PICTURE_WIDTH):
                px, py = 2 * (PICTURE_LEFT + x), 2 * (top + y)
                block = {two[py][px], two[py][px + 1], two[py + 1][px], two[py + 1][px + 1]}
                expected = one[top + y][PICTURE_LEFT + x]
                if len(block) != 1:
                    mixed += 1
                elif block != {expected}:
                    wrong += 1
                if (len(block) != 1 or block != {expected}) and first is None:
                    first = (x, y, expected, sorted(block))
        colours = {one[top + y][PICTURE_LEFT + x] for y in range(PICTURE_HEIGHT)
                   for x in range(PICTURE_WIDTH)}
        print(f"picture: {len(colours)} colours at scale 1, {mixed} mixed blocks, "
              f"{wrong} blocks of another colour at scale 2")
        if len(colours) < 2:
            failures.append("the picture area is one colour: the picture is not where expected")
        # The picture's outer ring: two physical pixels wide at scale 2.
        ring = [(x, y) for x in range(PICTURE_WIDTH) for y in (0, PICTURE_HEIGHT - 1)] + \
               [(x, y) for y in range(PICTURE_HEIGHT) for x in (0, PICTURE_WIDTH - 1)]
        ring_bad = sum(1 for x, y in ring
                       if {two[2 * (top + y) + dy][2 * (PICTURE_LEFT + x) + dx]
                           for dy in (0, 1) for dx in (0, 1)} != {one[top + y][PICTURE_LEFT + x]})
        if ring_bad:
            failures.append(f"{ring_bad} pixels of the picture's edge are not 2 x 2 blocks")
        if mixed or wrong:
            x, y, expected, block = first
            failures.append(f"{mixed} smoothed and {wrong} miscoloured blocks; first at picture "
                            f"pixel ({x}, {y}): {expected} at scale 1, {block} at scale 2")

    check(not failures, "\n".join(failures))


if __name__ == "__main__":
    sys.exit(main([high_density_pictures]))
