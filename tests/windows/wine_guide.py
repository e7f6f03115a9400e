#!/usr/bin/python3
"""The Windows edition under Wine, on a private X desktop with openbox, as a
Windows user meets it. The probe (probe.exe, cross-compiled too) reads what any
Windows client reads: windows by EnumWindows, their styles and rectangles, the
labels' texts, the message box's texts and buttons, and the menus item by item
(inside the guide's process, through its hook library: Wine lets no other
process read a window's menu items). Input goes through the X server
(xdotool), screenshots come from it (import) and are compared with the
pictures' own pixels (picture-sheet), and the exit status is Wine's.

Usage: wine_guide.py GUIDE.EXE PROBE.EXE PICTURE_SHEET_TOOL PREFIX_DIR GROUP
GROUP is splash (the splash and the main window as first shown), pages (every
Goto page by key and by the right button, and where the right button opens
nothing), cheats (every cheat, the warning once), exit (Ctrl+Q, the Close
button, a No to the warning) or dpi (the splash and the main window at 192 dpi:
twips at that resolution, pictures twice their size in sharp 2x2 blocks)."""

import json
import os
import shutil
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop, Failure, check, stays, wait_until  # noqa: E402

WS_POPUP = 0x80000000
WS_CAPTION = 0x00C00000
WS_SYSMENU = 0x00080000
WS_THICKFRAME = 0x00040000
WS_MINIMIZEBOX = 0x00020000
WS_MAXIMIZEBOX = 0x00010000
WS_DISABLED = 0x08000000
WS_EX_TOOLWINDOW = 0x00000080
WS_EX_APPWINDOW = 0x00040000
BS_TYPEMASK = 0x0F
BS_DEFPUSHBUTTON = 0x01
SS_TYPEMASK = 0x1F
SS_ICON = 0x03

WINE = "/usr/lib/wine/wine64" if os.path.exists("/usr/lib/wine/wine64") else "wine"
# Debian's Wine has no preloader to keep the Windows address ranges free, and
# its loader sits at 0x7d000000: with the heap's start randomised, the heap can
# grow over 0x7ffe0000, where Wine maps the shared user data, and the process
# ends at start ("failed to map the shared user data: c0000018", seen once in
# a two-core run). Without randomisation the heap starts right after the
# loader, as the preloader would leave it room to.
FIXED_LAYOUT = ("setarch", "-R")
SCREEN = (1024, 768)
SPLASH = (188, 237)
CLIENT = (402, 285)
TWIPS_PER_INCH = 1440
HIGH_DPI = 192
HIGH_DPI_CLIENT = (804, 570)


class Wine:
    """The guide and its probe under one Wine prefix on one desktop."""

    def __init__(self, d, guide, probe, prefix, dpi=96):
        self.d, self.guide, self.probe, self.dpi = d, guide, probe, dpi
        self.env = {**d.env, "WINEPREFIX": prefix, "WINEDEBUG": "err+all",
                    "WINEDLLOVERRIDES": "winemenubuilder.exe=d;mscoree=d;mshtml=d"}
        self.prefix = prefix
        self.app = None

    def run(self, *argv, timeout=60):
        """Runs a Wine program to its end; its output goes through files, since the
        Wine server it may start outlives it and would hold a pipe open."""
        out_path = os.path.join(self.d.tmp, "wine-run.out")
        err_path = os.path.join(self.d.tmp, "wine-run.err")
        with open(out_path, "wb") as out, open(err_path, "wb") as err:
            status = subprocess.run([*FIXED_LAYOUT, WINE, *argv], env=self.env,
                                    stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=err, timeout=timeout).returncode
        with open(out_path, "rb") as out, open(err_path, "rb") as err:
            return status, out.read().decode(), err.read().decode(errors="replace")

    def prepare(self):
        if not os.path.exists(os.path.join(self.prefix, "system.reg")):
            # The first start creates the prefix (a few seconds).
            status, _, err = self.run("wineboot", "-i", timeout=180)
            check(status == 0, f"wineboot -i failed: {err}")
        if self.dpi != 96:
            # The resolution Wine gives every monitor, read as each process starts.
            status, _, err = self.run("reg", "add", r"HKCU\Control Panel\Desktop", "/v",
                                      "LogPixels", "/t", "REG_DWORD", "/d", str(self.dpi), "/f")
            check(status == 0, f"reg add LogPixels failed: {err}")
        subprocess.run(["wineserver", "-w"], env=self.env, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)

    def start(self):
        self.app = self.d.launch(WINE, wrapper=FIXED_LAYOUT, args=[self.guide], env=self.env,
                                 name="guide")
        return self.app

    def probe_lines(self, command):
        status, out, err = self.run(self.probe, command)
        if status != 0:
            raise Failure(f"probe {command} failed: {err}")
        return [json.loads(line) for line in out.splitlines() if line.startswith("{")]

    def windows(self):
        return self.probe_lines("windows")

    def window(self, cls=None, title=None):
        for w in self.windows():
            if w["visible"] and (cls is None or w["class"] == cls) and (
                    title is None or w["text"] == title):
                return w
        return None

    def menus(self):
        return self.probe_lines("menus")

    def end(self):
        subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)

    def errors(self):
        return [line for line in self.app.output().splitlines() if ":err:" in line]


def table(wine):
    rows = wine.probe_lines("table")
    return {
        "controls": [r for r in rows if "control" in r],
        "menus": [r for r in rows if "menu" in r],
        "pages": [r for r in rows if "page" in r],
        "cheats": [r for r in rows if "cheat" in r],
        "warning": next(r for r in rows if "warning" in r),
    }


def child(window, control_id):
    return next(c for c in window["children"] if c["id"] == control_id)


def by_name(tables, name):
    return next(r for r in tables["controls"] if r["control"] == name)


def main_window(wine, timeout=30):
    return wait_until(lambda: wine.window("FrmMain"), timeout, "the main window")


def shown_main_window(wine, tables):
    """The main window once every control it shows at the start reads as visible:
    just after the window appears, one enumeration can find a control hidden
    and its own child shown, the two read at different moments."""
    def shown():
        main = wine.window("FrmMain")
        visible = main and {c["id"] for c in main["children"] if c["visible"]}
        return main if visible == {r["id"] for r in tables["controls"] if r["visible"]} \
            else None
    main_window(wine)
    return wait_until(shown, 10, "the main window with its controls as first shown")


def x_window(d, title):
    out = d.run("xdotool", "search", "--name", f"^{title}$", check_status=False)
    ids = [int(line) for line in out.split()]
    return ids[0] if ids else None


def focus_main(d, wine):
    main_window(wine)
    window = wait_until(lambda: x_window(d, "Quorvane Strategy Guide"), 20, "its X window")
    d.focus(window)
    return window


def pictures(d, sheet_tool):
    folder = os.path.join(d.tmp, "pictures")
    if not os.path.isdir(folder):
        subprocess.run([sheet_tool, folder], check=True, capture_output=True, timeout=60)
    return folder


def differing_pixels(d, a, b):
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], env=d.env,
                            capture_output=True, text=True, timeout=60)
    return int(float(result.stderr.split()[0]))


def picture_size(d, sheet_tool, name):
    path = os.path.join(pictures(d, sheet_tool), f"{name}.png")
    out = d.run("identify", "-format", "%w %h", path)
    return [int(n) for n in out.split()]


def check_picture_on_screen(d, sheet_tool, rect, name, shown_height=None, scale=1):
    """The screen's pixels at rect equal the picture's own, each one a scale x
    scale block of the screen's (1:1 unless told)."""
    x, y, width, height = rect
    if shown_height is not None:
        height = shown_height
    expected = os.path.join(d.tmp, f"expected-{name}-{scale}.png")
    d.run("convert", os.path.join(pictures(d, sheet_tool), f"{name}.png"), "-sample",
          f"{100 * scale}%", "-crop", f"{width}x{height}+0+0", "+repage", expected)
    shot = os.path.join(d.tmp, f"shot-{name}-{time.monotonic_ns()}.png")
    d.run("import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}", "+repage", shot)
    differing = differing_pixels(d, expected, shot)
    check(differing == 0, f"{name} at {rect}: {differing} pixels differ from the picture")


def centred(outer_origin, outer_size, screen):
    """Whether an outer rectangle's top-left corner is the centred one (halves of
    odd differences may go either way)."""
    return all(abs(2 * o + s - w) <= 1 for o, s, w in zip(outer_origin, outer_size, screen))


def menu_items(wine):
    return {item["id"]: item for item in wine.menus()}


def check_page_state(wine, tables, frame, text, picture, checked):
    """The map frame's caption, the page text, the one visible map picture and the
    one checked Goto item (None for none)."""
    def seen():
        window = wine.window("FrmMain")
        return window and child(window, by_name(tables, "Framemap")["id"])["text"] == frame \
            and child(window, by_name(tables, "lbltxt")["id"])["text"] == text
    wait_until(seen, 10, f"the page {frame!r}")
    window = wine.window("FrmMain")
    maps = ("PicChap1", "PicChap2", "PicChap3", "PicChap4", "PicChap5", "PicBoss1", "PicBlank")
    visible = [name for name in maps if child(window, by_name(tables, name)["id"])["visible"]]
    check(visible == [picture], f"visible map pictures {visible}, expected {picture}")
    items = menu_items(wine)
    goto = [m for m in tables["menus"] if m["level"] == 3 and m["id"] in items
            and m["menu"] in [p["page"] for p in tables["pages"]]]
    marked = [m["menu"] for m in goto if items[m["id"]]["checked"]]
    check(marked == ([checked] if checked else []), f"check marks on {marked}, expected {checked}")
    return window


# -- groups ----------------------------------------------------------------------------


def splash_group(d, wine, sheet_tool):
    tables = table(wine)
    app = wine.start()
    splash = wait_until(lambda: wine.window("FrmIntro"), 60, "the splash window")
    seen_at = time.monotonic()
    check(splash["text"] == "Quorvane", f"splash title {splash['text']!r}")
    check(splash["style"] & WS_POPUP and not splash["style"] & (WS_CAPTION | WS_SYSMENU |
                                                                 WS_THICKFRAME),
          f"splash style {splash['style']:#x}: a popup with no caption, menu or frame")
    check(splash["exstyle"] & WS_EX_TOOLWINDOW and not splash["exstyle"] & WS_EX_APPWINDOW,
          f"splash extended style {splash['exstyle']:#x}: a tool window, no taskbar button")
    check(splash["rect"][2:] == list(SPLASH) and splash["client"] == splash["rect"],
          f"splash rectangles {splash['rect']} / {splash['client']}")
    check(centred(splash["rect"][:2], SPLASH, SCREEN), f"splash at {splash['rect'][:2]}")
    image = splash["children"][0]
    check(image["rect"][:2] == splash["rect"][:2] and image["rect"][2:] == [188, 239],
          f"Image1 at {image['rect']}")
    check_picture_on_screen(d, sheet_tool, splash["rect"], "splash")
    # Input is ignored: clicks and keys on it neither end it early nor reach anything.
    x, y = splash["rect"][0] + 90, splash["rect"][1] + 100
    d.run("xdotool", "mousemove", str(x), str(y), "click", "1", "click", "3", "key", "Escape",
          "alt+F4", "Return")
    d.park_pointer()
    wait_until(lambda: not wine.window("FrmIntro"), 10, "the splash to go")
    lasted = time.monotonic() - seen_at
    since_start = app.elapsed()
    check(since_start >= 2.0, f"the splash went {since_start:.2f} s after the start")
    check(lasted <= 3.0, f"the splash stayed {lasted:.2f} s after it was first seen")
    print(f"splash seen for {lasted:.2f} s, gone {since_start:.2f} s after the start")

    main = shown_main_window(wine, tables)
    check(main["text"] == "Quorvane Strategy Guide", f"main title {main['text']!r}")
    style = main["style"]
    check(style & WS_CAPTION == WS_CAPTION and style & WS_SYSMENU, f"main style {style:#x}")
    check(not style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
          f"main style {style:#x}: no sizing frame, no minimise or maximise box")
    check(main["client"][2:] == list(CLIENT), f"client area {main['client']}")
    check(centred(main["rect"][:2], main["rect"][2:], SCREEN),
          f"main window's outer rectangle {main['rect']} is not centred")
    check(main["client"][1] > main["rect"][1], "the menu bar and caption above the client area")
    print("main window:", json.dumps({k: main[k] for k in ("class", "text", "rect", "client")}),
          f"style {style:#x} exstyle {main['exstyle']:#x}")

    check_controls(d, sheet_tool, tables, main, 96)
    intro = next(p for p in tables["pages"] if p["page"] == "mnuIntro")
    check(child(main, by_name(tables, "lbltxt")["id"])["text"] == intro["text"],
          "the introduction text in lbltxt")

    # The menus: every row of the table in order, access keys, the shortcut's text,
    # the introduction's check mark, every item enabled.
    items = wine.menus()
    check(len(items) == len(tables["menus"]), f"{len(items)} menu items")
    for item, row in zip(items, tables["menus"]):
        caption = row["caption"] + ("\t" + row["shortcut"] if row["shortcut"] else "")
        check(item["text"] == caption, f"menu item {item['text']!r}, expected {caption!r}")
        check(item["checked"] == row["checked"] and item["enabled"] == row["enabled"],
              f"{row['menu']}: checked {item['checked']}, enabled {item['enabled']}")
    for item in items:
        print("menu:", json.dumps(item))
    d.screenshot(os.path.join(d.tmp, "main.png"))


def check_controls(d, sheet_tool, tables, main, dpi):
    """Every control where the table puts it at the window's resolution (each
    twips figure to whole pixels, rounded down), with its caption; the visible
    pictures on the screen, scaled by the whole number the resolution allows."""
    def px(twips):
        return twips * dpi // TWIPS_PER_INCH

    scale = max(1, dpi // 96)
    client = main["client"]
    for row in tables["controls"]:
        c = child(main, row["id"])
        check(c["visible"] == row["visible"], f"{row['control']} visible {c['visible']}")
        left, top = [px(t) for t in row["twips"][:2]]
        if row["container"]:
            outer = by_name(tables, row["container"])
            left += px(outer["twips"][0])
            top += px(outer["twips"][1])
        check(c["rect"][:2] == [client[0] + left, client[1] + top],
              f"{row['control']} at {c['rect'][:2]}, expected {[client[0] + left, client[1] + top]}")
        if row["kind"] in (0, 3):
            check(c["rect"][2:] == [px(t) for t in row["twips"][2:]],
                  f"{row['control']} size {c['rect'][2:]}")
        if row["kind"] == 1:
            natural = picture_size(d, sheet_tool, row["picture"])
            check(c["rect"][2:] == [scale * n for n in natural],
                  f"{row['control']} size {c['rect'][2:]}, its picture {natural} x {scale}")
            if row["visible"]:
                check_picture_on_screen(d, sheet_tool, c["rect"], row["picture"], scale=scale)
        elif row["control"] != "lbltxt":
            check(c["text"] == row["caption"], f"{row['control']} caption {c['text']!r}")


def dpi_group(d, wine, sheet_tool):
    """One start at 192 dpi: the splash and the main window twice their size, the
    menu bar and caption outside the client area at that resolution, every
    control at its twips there, every picture pixel a 2x2 block on the screen."""
    tables = table(wine)
    wine.start()
    splash = wait_until(lambda: wine.window("FrmIntro"), 60, "the splash window")
    size = [2 * n for n in SPLASH]
    check(splash["dpi"] == HIGH_DPI, f"the splash at {splash['dpi']} dpi")
    check(splash["rect"][2:] == size and splash["client"] == splash["rect"],
          f"splash rectangles {splash['rect']} / {splash['client']}, expected {size}")
    check(centred(splash["rect"][:2], size, SCREEN), f"splash at {splash['rect'][:2]}")
    image = splash["children"][0]
    shown = splash["rect"][:2] + [2 * n for n in picture_size(d, sheet_tool, "splash")]
    check(image["rect"] == shown, f"Image1 at {image['rect']}, expected {shown}")
    check_picture_on_screen(d, sheet_tool, splash["rect"], "splash", scale=2)

    main = shown_main_window(wine, tables)
    check(main["dpi"] == HIGH_DPI, f"the main window at {main['dpi']} dpi")
    check(main["client"][2:] == list(HIGH_DPI_CLIENT), f"client area {main['client']}")
    check(centred(main["rect"][:2], main["rect"][2:], SCREEN),
          f"main window's outer rectangle {main['rect']} is not centred")
    print("main window at 192 dpi:",
          json.dumps({k: main[k] for k in ("class", "text", "rect", "client", "dpi")}))
    check_controls(d, sheet_tool, tables, main, HIGH_DPI)


def goto_keys(page):
    key = {"mnuIntro": "i", "mnuChap3Boss": "b", "mnuFinChap": "f"}.get(page)
    return key or page[-1]


def pages_group(d, wine, sheet_tool):
    tables = table(wine)
    wine.start()
    window = focus_main(d, wine)
    pages = tables["pages"]
    # By the keyboard: Edit, Goto to, then the page's access key.
    for page in pages[1:] + pages[:1]:
        d.focus(window)
        d.keys("alt+e", "o", goto_keys(page["page"]))
        main = check_page_state(wine, tables, page["frame"], page["text"], page["picture"],
                                page["page"])
        shown = child(main, by_name(tables, page["picture"])["id"])
        check_picture_on_screen(d, sheet_tool, shown["rect"],
                                by_name(tables, page["picture"])["picture"])
    # By the right button over the page text, the menu at the pointer.
    for page in pages:
        main = wine.window("FrmMain")
        text = child(main, by_name(tables, "lbltxt")["id"])["rect"]
        x, y = text[0] + 60, text[1] + 200
        d.run("xdotool", "mousemove", str(x), str(y), "click", "3")
        popup = wait_until(lambda: wine.window("#32768"), 10, "the context menu")
        check(abs(popup["rect"][0] - x) <= 2 and abs(popup["rect"][1] - y) <= 2,
              f"context menu at {popup['rect'][:2]}, pointer at {(x, y)}")
        d.keys(goto_keys(page["page"]))
        check_page_state(wine, tables, page["frame"], page["text"], page["picture"], page["page"])
        wait_until(lambda: not wine.window("#32768"), 10, "the context menu to close")
    # The Menu key and Shift+F10 open it from the keyboard; Escape closes it.
    for key in ("Menu", "shift+F10"):
        d.focus(window)
        d.keys(key)
        wait_until(lambda: wine.window("#32768"), 10, f"the context menu from {key}")
        d.keys("Escape")
        wait_until(lambda: not wine.window("#32768"), 10, "the context menu to close")
    # Over the legend label beside a marker, on the boss page, it opens too. (Where
    # it must open nothing, a release after a closed popup did not reach the
    # window under Wine even when the rule was broken: no check of that here.)
    d.focus(window)
    d.keys("alt+e", "o", "b")
    main = wait_until(lambda: child(wine.window("FrmMain"),
                                    by_name(tables, "PicBoss1")["id"])["visible"] and
                      wine.window("FrmMain"), 10, "the boss page")
    r = child(main, by_name(tables, "Label1")["id"])["rect"]
    d.focus(window)
    d.run("xdotool", "mousemove", str(r[0] + 3), str(r[1] + 3), "click", "3")
    wait_until(lambda: wine.window("#32768"), 10, "the context menu over Label1")
    d.keys("Escape")
    wait_until(lambda: not wine.window("#32768"), 10, "the context menu to close")
    d.park_pointer()


def cheat_keys(cheat):
    return {"mnuLevel": ["u"], "mnuOrinMagic": ["a", "n"], "mnuDaskmag": ["a", "a"],
            "mnuWistellaMagic": ["a", "t"], "mnuMoola": ["n", "Return"],
            "mnuMovies": ["Up", "Return"]}[cheat]


def cheats_group(d, wine, sheet_tool):
    tables = table(wine)
    wine.start()
    window = focus_main(d, wine)
    warning = tables["warning"]
    picture = "PicBlank"
    for n, cheat in enumerate(tables["cheats"]):
        d.focus(window)
        # From chapter 2, so that the cheats' own picture shows a change.
        d.keys("alt+e", "o", "2")
        wait_until(lambda: child(wine.window("FrmMain"), by_name(tables, "Framemap")["id"])
                   ["text"] == "The Cave", 10, "chapter 2")
        print("cheat:", cheat["cheat"])
        d.keys("alt+c", *cheat_keys(cheat["cheat"]))
        if n == 0:
            box = wait_until(lambda: wine.window("#32770", warning["title"]), 10,
                             "the warning box")
            statics = [c for c in box["children"] if c["class"] == "Static"]
            buttons = [c for c in box["children"] if c["class"] == "Button" and c["visible"]]
            check(any(c["text"] == warning["warning"] for c in statics),
                  f"the warning's prompt among {[c['text'] for c in statics]}")
            icons = [c for c in statics
                     if c["style"] & SS_TYPEMASK == SS_ICON and c["visible"] and c["image"]]
            check(not icons, f"the warning box shows an icon: {icons}")
            check([b["text"] for b in buttons] == ["&Yes", "&No"],
                  f"buttons {[b['text'] for b in buttons]}")
            check(buttons[0]["style"] & BS_TYPEMASK == BS_DEFPUSHBUTTON,
                  "Yes is the default button")
            d.keys("Return")
            wait_until(lambda: not wine.window("#32770"), 10, "the warning box to close")
        picture = "PicBlank" if cheat["showsCheatPage"] else "PicChap2"
        check_page_state(wine, tables, "Map", cheat["text"], picture, None)
        check(not wine.window("#32770"), "a second warning box")
    items = menu_items(wine)
    for cheat in tables["cheats"]:
        row = next(m for m in tables["menus"] if m["menu"] == cheat["cheat"])
        check(items[row["id"]]["enabled"] != cheat["disablesItself"],
              f"{cheat['cheat']} enabled {items[row['id']]['enabled']}")


def exit_group(d, wine, sheet_tool):
    tables = table(wine)
    # Ctrl+Q ends it at once.
    app = wine.start()
    window = focus_main(d, wine)
    d.keys("ctrl+q")
    status = app.wait_exit(20)
    check(status == 0, f"Ctrl+Q: exit status {status}")
    check(not wine.errors(), f"Wine's errors: {wine.errors()}")
    # No to the warning: the page stays, and no box comes again; then Close.
    app = wine.start()
    window = focus_main(d, wine)
    intro = next(p for p in tables["pages"] if p["page"] == "mnuIntro")
    d.keys("alt+c", "u")
    wait_until(lambda: wine.window("#32770"), 10, "the warning box")
    d.keys("Tab", "Return")  # to No, and choose it
    wait_until(lambda: not wine.window("#32770"), 10, "the warning box to close")
    check_page_state(wine, tables, "Map", intro["text"], "PicBlank", "mnuIntro")
    d.focus(window)
    d.keys("alt+c", "u")
    levels = next(c for c in tables["cheats"] if c["cheat"] == "mnuLevel")
    check_page_state(wine, tables, "Map", levels["text"], "PicBlank", None)
    check(not wine.window("#32770"), "a second warning box")
    d.close_request(window)
    status = app.wait_exit(20)
    check(status == 0, f"the Close button: exit status {status}")
    check(not wine.errors(), f"Wine's errors: {wine.errors()}")
    # File, Exit by its access keys.
    app = wine.start()
    focus_main(d, wine)
    d.keys("alt+f", "x")
    status = app.wait_exit(20)
    check(status == 0, f"File, Exit: exit status {status}")


GROUPS = {"splash": splash_group, "pages": pages_group, "cheats": cheats_group,
          "exit": exit_group, "dpi": dpi_group}


def main():
    guide, probe, sheet_tool, prefix_dir, group = sys.argv[1:6]
    os.makedirs(prefix_dir, exist_ok=True)
    prefix = os.path.join(prefix_dir, group)
    try:
        with Desktop(dbus=False) as d:
            wine = Wine(d, guide, probe, prefix, HIGH_DPI if group == "dpi" else 96)
            wine.prepare()
            try:
                GROUPS[group](d, wine, sheet_tool)
                if wine.app is not None:
                    check(not wine.errors(), f"Wine's errors: {wine.errors()}")
                shots = os.environ.get("QUORVANE_WINDOWS_SHOTS")
                if shots and os.path.exists(os.path.join(d.tmp, "main.png")):
                    shutil.copy(os.path.join(d.tmp, "main.png"), shots)
            finally:
                wine.end()
    except Failure as failure:
        print(f"FAIL ({group}): {failure}")
        return 1
    print(f"ok ({group})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
