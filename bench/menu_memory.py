#!/usr/bin/python3
"""Memory benchmark: the resident set's growth over page switches, made through
the real menus (Edit > Goto to and the context menu, driven through the X
server's XTEST extension) and by triggering the Goto items directly in process,
for the guide and for the bare Qt program of its shape (bench_bare_shape), the
latter also with the guide's mends for the toolkit's menu faults
(bench_bare_shape_mended).

Usage: menu_memory.py BUILD_DIR [SWITCHES]   (10,000 by default, after 200 of warm-up)

Each program runs in a private Xvfb with openbox and a session bus. Prints
figures only; checks nothing.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))

from harness import Desktop, wait_until  # noqa: E402
from menu_input import rss_over_switches  # noqa: E402

WARM_UP = 200


def through_menus(executable, title, switches):
    with Desktop() as d:
        app = d.launch(executable)
        window = wait_until(lambda: (found := d.managed_titled(app, title)) and found[0], 30,
                            f"the window {title!r}")
        wait_until(lambda: (g := d.geometry(window)) and g.viewable, 30, "a viewable window")
        return rss_over_switches(d, app, window, WARM_UP, switches)


def direct(build, program, switches):
    with Desktop() as d:
        out = d.run(os.path.join(build, "bench", "bench_memory_direct"), program, str(switches),
                    timeout=600)
        return [line for line in out.splitlines() if line.startswith("RESULT")]


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    switches = int(sys.argv[2]) if len(sys.argv) > 2 else 10000
    programs = [
        ("guide", os.path.join(build, "quorvane-guide"), "Quorvane Strategy Guide"),
        ("bare", os.path.join(build, "bench", "bench_bare_shape"), "Bare shape"),
        ("bare with the mends", os.path.join(build, "bench", "bench_bare_shape_mended"),
         "Bare shape"),
    ]
    print(f"== memory over {switches} page switches after {WARM_UP} of warm-up ==")
    for name, executable, title in programs:
        before, after = through_menus(executable, title, switches)
        growth = (after - before) * 10000 / switches
        print(f"RESULT {name}, through the menus: VmRSS {before} -> {after} KiB: "
              f"{growth:.0f} KiB per 10,000 switches ({(after - before) * 1024 / switches:.0f} B "
              f"per switch)")
        sys.stdout.flush()
    for program in ("guide", "bare"):
        for line in direct(build, program, switches):
            print(line)
        sys.stdout.flush()


if __name__ == "__main__":
    main()
