#!/usr/bin/env python3
"""tools/screenshots.py makes the same files every time.

Usage: screenshots_reproducible.py EXECUTABLE SCREENSHOTS_TOOL

Runs the tool twice, each on its own private desktop, and compares the files:
the same names, the same bytes. Each is a PNG of the window it names (the
splash at its size; the main window with its frame, on two different pages)
and carries no time.
"""
import filecmp
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

NAMES = ["chapter-2.png", "main-window.png", "splash.png"]
SPLASH_SIZE = (188, 237)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(33)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        raise AssertionError(f"{path} is not a PNG file")
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def png_chunks(path):
    with open(path, "rb") as f:
        data = f.read()
    chunks, offset = [], 8
    while offset < len(data):
        length = int.from_bytes(data[offset:offset + 4], "big")
        chunks.append(data[offset + 4:offset + 8].decode("latin-1"))
        offset += 12 + length
    return chunks


def main(executable, tool):
    scratch = tempfile.mkdtemp(prefix="quorvane-screens-")
    try:
        runs = []
        for n in (1, 2):
            out = os.path.join(scratch, f"run-{n}")
            result = subprocess.run([sys.executable, "-B", tool, executable, out],
                                    capture_output=True, text=True, timeout=240)
            if result.returncode != 0:
                print(f"FAIL: run {n} exited with {result.returncode}:\n"
                      f"{result.stdout}{result.stderr}")
                return 1
            runs.append(out)
        failures = []
        for out in runs:
            if sorted(os.listdir(out)) != NAMES:
                failures.append(f"{out} holds {sorted(os.listdir(out))}, not {NAMES}")
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures))
            return 1
        for name in NAMES:
            a, b = (os.path.join(out, name) for out in runs)
            with open(a, "rb") as f:
                digest = hashlib.sha256(f.read()).hexdigest()
            print(f"{name}: {png_size(a)[0]} x {png_size(a)[1]}, sha256 {digest}")
            if not filecmp.cmp(a, b, shallow=False):
                failures.append(f"{name} differs between the two runs")
            chunks = set(png_chunks(a))
            if chunks & {"tIME", "tEXt", "zTXt", "iTXt"}:
                failures.append(f"{name} carries {sorted(chunks & {'tIME', 'tEXt', 'zTXt', 'iTXt'})}")
        first = runs[0]
        if png_size(os.path.join(first, "splash.png")) != SPLASH_SIZE:
            failures.append(f"splash.png is {png_size(os.path.join(first, 'splash.png'))}")
        if png_size(os.path.join(first, "main-window.png")) != \
                png_size(os.path.join(first, "chapter-2.png")):
            failures.append("the two main window pictures differ in size")
        if filecmp.cmp(os.path.join(first, "main-window.png"),
                       os.path.join(first, "chapter-2.png"), shallow=False):
            failures.append("chapter-2.png shows the same page as main-window.png")
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures))
            return 1
        print("PASS: the two runs made the same files")
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    sys.exit(main(os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])))
