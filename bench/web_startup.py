#!/usr/bin/env python3
"""The web edition's figures in headless Chromium, printed and not asserted.

- Navigation start to the splash's first paint (the first contentful paint:
  the splash is the page's first content), against a static page of the same
  shape that shows the splash as an inline PNG, the limit; and to the menus
  working (the main window made, its first menu opened by a click).
- Every file's size and the total, gzip-compressed.
- A page switch's time from the click on a Goto item to the next frame.

    bench/web_startup.py SITE HOST_BUILD [ROUNDS]
"""

import base64
import gzip
import io
import os
import statistics
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
import browsers  # noqa: E402
import web_site  # noqa: E402

from PIL import Image  # noqa: E402

PAINT = ("return new Promise((done) => { const look = () => {"
         " const p = performance.getEntriesByName('first-contentful-paint');"
         " if (p.length) done(p[0].startTime); else setTimeout(look, 5); }; look(); });")


def static_page(folder, host):
    """The limit: the splash as an inline PNG in a page of the same shape."""
    width, height, rows = web_site.art_pictures(host)["splash"]
    picture = Image.frombytes("RGB", (width, height), b"".join(rows))
    png = io.BytesIO()
    picture.save(png, "PNG")
    data = base64.b64encode(png.getvalue()).decode()
    with open(os.path.join(folder, "index.html"), "w") as page:
        page.write('<!DOCTYPE html><html lang="en"><head><meta charset="utf-8">'
                   "<title>Quorvane Strategy Guide</title></head>"
                   '<body style="margin:0;background:#808080">'
                   '<div style="position:absolute;left:226px;top:121px;width:188px;height:237px;'
                   f'overflow:hidden"><img src="data:image/png;base64,{data}" alt="Quorvane"></div>'
                   "</body></html>")


def median(values):
    return statistics.median(values) if values else float("nan")


def main(site, host, rounds):
    limit = tempfile.mkdtemp(prefix="quorvane-web-limit-")
    static_page(limit, host)
    edition, bare = web_site.Server(site), web_site.Server(limit)
    splash, splash_limit, menus, switches, to_frame, work = [], [], [], [], [], []
    for _ in range(rounds):
        b = browsers.start("chromium")
        try:
            b.get(bare.url)
            splash_limit.append(b.run(PAINT))
            b.get(edition.url + "?round")
            splash.append(b.run(PAINT))
            b.wait("document.getElementById('FrmMain')", 15)
            b.click("#item-mnuEdit")
            menus.append(b.run("return performance.now();"))
            b.keys("Escape")
            for item in ("mnuChap2", "mnuChap4", "mnuIntro", "mnuChap1", "mnuChap3Boss") * 4:
                b.click("#item-mnuEdit")
                b.click("#item-mnuGoto")
                b.run("window.quorvaneBench = null; let start = 0, work = 0;"
                      " document.addEventListener('click', () => { start = performance.now();"
                      " requestAnimationFrame(() => { const frame = performance.now();"
                      " setTimeout(() => { window.quorvaneBench = [work, frame - start,"
                      " performance.now() - start]; }, 0); }); }, {capture: true, once: true});"
                      " window.addEventListener('click', () => { work = performance.now() - start; },"
                      " {once: true});")
                b.click("#item-" + item)
                done, to_rAF, after = b.wait("window.quorvaneBench", 5)
                work.append(done)
                switches.append(to_rAF)
                to_frame.append(after)
        finally:
            b.quit()
    edition.stop()
    bare.stop()

    print(f"Web edition in headless Chromium, medians of {rounds} rounds:")
    print("| Figure | web edition | static page (limit) | ratio |")
    print("|---|---|---|---|")
    ratios = [a / b for a, b in zip(splash, splash_limit)]
    print(f"| navigation start to the splash's first paint | {median(splash):.1f} ms |"
          f" {median(splash_limit):.1f} ms | {median(ratios):.2f} |")
    print(f"| navigation start to the menus working | {median(menus):.1f} ms | | |")
    print(f"| page switch, the click's own work (the guide's handlers) | {median(work):.2f} ms | | |")
    print(f"| page switch, click to the next frame's callback ({len(switches)} switches) |"
          f" {median(switches):.2f} ms | | |")
    print(f"| page switch, click to the task after that frame | {median(to_frame):.2f} ms | | |")
    print()
    print("| File | bytes | gzip -9 |")
    print("|---|---|---|")
    total = total_gz = 0
    for name in sorted(os.listdir(site)):
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        packed = len(gzip.compress(data, 9, mtime=0))
        total, total_gz = total + len(data), total_gz + packed
        print(f"| {name} | {len(data)} | {packed} |")
    print(f"| total | {total} | {total_gz} |")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], int(sys.argv[3]) if len(sys.argv) > 3 else 5)
