#!/usr/bin/python3
"""The guide on the displays and sessions beyond a plain X11 desktop.

- An 8-bit PseudoColor X screen, on which the toolkit paints every window
  black: one line saying the guide needs a TrueColor display, and status 1.
- A Wayland session with XWayland (weston, headless, DISPLAY and
  WAYLAND_DISPLAY both set, no platform named): the guide runs on X11, and the
  compositor shows both windows where the guide placed them. What weston
  composed is read back from its output (weston's XWayland coordinates are not
  where the windows are): the splash's pixels exactly at its centred place,
  the main window's client area where its position hint puts it, at its first
  show and still a second later.
- Native Wayland (QT_QPA_PLATFORM=wayland, no X display) in a weston nested in
  Xvfb, which passes on the keys typed into its window: the guide starts, its
  main window comes, a menu opened by its access key or by a click stays open
  until Escape or a click beside it, and Ctrl+Q ends it with status 0. The same
  with only WAYLAND_DISPLAY set and no platform named.

Each run prints where each window was first shown and where it ended.
"""

import os
import shutil
import subprocess
import sys

from harness import (MAIN_TITLE, SKIP, SPLASH_SIZE, SPLASH_TITLE, Desktop, Failure, check, main,
                     skip_row, stays, wait_until)
from e2e_centring import StructureWatch, wait_for_window

TRUE_COLOR_LINE = "quorvane-guide: the guide needs a TrueColor display: the X screen's " \
                  "default visual is 8-bit PseudoColor"


WAYLAND_PLUGIN = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"


def unmet(*needs):
    """Which of the programs (names on PATH) and files (absolute paths) are not here."""
    return [n for n in needs if not (os.path.exists(n) if os.path.isabs(n) else shutil.which(n))]


def e2e_depth_8(executable, _sheet_tool):
    with Desktop(depth=8) as d:
        app = d.launch(executable)
        status = app.wait_exit(30)
        lines = [line for line in app.output().splitlines() if line.strip()]
        check(status == 1 and lines == [TRUE_COLOR_LINE],
              f"8-bit screen: status {status}, output:\n{app.output()}")
        print(f"depth 8: status 1, {lines[0]!r}")


# -- pictures as raw pixels -------------------------------------------------------

def raw(d, path):
    """width, height and RGB bytes of a picture file."""
    width, height = map(int, d.run("identify", "-format", "%w %h", path).split())
    data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], capture_output=True,
                          check=True, timeout=60).stdout
    return width, height, data


def row(picture, y, x=0, width=None):
    w, _, data = picture
    width = w if width is None else width
    return data[(y * w + x) * 3:(y * w + x + width) * 3]


def found_at(screen, window, near, reach):
    """Where window's pixels sit whole in screen, searched within reach pixels right
    of and below near; None when nowhere there."""
    sw, sh, _ = screen
    ww, wh, _ = window
    first = row(window, 0)
    for dy in range(reach + 1):
        for dx in range(reach + 1):
            x, y = near[0] + dx, near[1] + dy
            if x < 0 or y < 0 or x + ww > sw or y + wh > sh:
                continue
            if row(screen, y, x, ww) == first and \
                    all(row(screen, y + r, x, ww) == row(window, r) for r in range(wh)):
                return x, y
    return None


def capture(d, window, path):
    d.run("import", "-window", hex(window), path, timeout=60)
    return raw(d, path)



class SplashGone(Exception):
    pass


def splash_pixels(d, splash, at):
    """Whether the splash's own pixels showed on weston's output at `at` (a failure
    if they did not); None where the splash went before they could be read: before
    it was pictured, or before one of weston's outputs was read with the splash
    viewable throughout."""
    def viewable():
        return bool((g := d.geometry(splash)) and g.viewable)
    try:
        picture = capture(d, splash, os.path.join(d.tmp, "splash.png"))
    except Failure:
        if viewable():
            raise
        return None  # import found no window to picture
    check(picture[:2] == SPLASH_SIZE, f"splash of {picture[:2]}")
    looked = []  # how often weston's output was read with the splash viewable

    def shown():
        before = viewable()
        shot = raw(d, d.wayland_screenshot(os.path.join(d.tmp, "out-splash.png")))
        if found_at(shot, picture, at, 0):
            return True
        if before and viewable():
            looked.append(1)
        elif not looked:
            raise SplashGone
        return False
    try:
        return wait_until(shown, 5, f"the splash's pixels on weston's output at {at}")
    except SplashGone:
        return None
    except Failure as error:
        raise Failure(f"{error}, read {len(looked)} time(s) while the splash was viewable") \
            from None


# weston draws its own title bar and border around the main window and says
# nothing of them (no _NET_FRAME_EXTENTS): it puts the frame where the window's
# hint puts the client. The client then sits right of and below its centred
# place by at most this much.
WESTON_FRAME_REACH = 40


def e2e_xwayland(executable, _sheet_tool):
    if lacking := unmet("weston", "Xwayland", "weston-screenshooter", "import"):
        return skip_row(f"not installed: {', '.join(lacking)}")
    with Desktop(wm=None, weston="headless") as d:
        watch = StructureWatch(d.env["DISPLAY"])
        try:
            app = d.launch(executable)  # DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE=wayland
            # The splash shows for 2 s from its creation: on a slow start it can be
            # mapped and gone again before it is looked for. Its pixels are then
            # beyond checking, and the run says so.
            splash = wait_for_window(d, watch, app, SPLASH_TITLE, viewable=False)
            at = (round((d.width - SPLASH_SIZE[0]) / 2), round((d.height - SPLASH_SIZE[1]) / 2))
            splash_seen = splash_pixels(d, splash, at)

            window = wait_for_window(d, watch, app, MAIN_TITLE)
            client = capture(d, window, os.path.join(d.tmp, "main.png"))
            centred = ((d.width - client[0]) // 2, round((d.height - client[1]) / 2))

            def main_shown():
                shot = raw(d, d.wayland_screenshot(os.path.join(d.tmp, "out-main.png")))
                return found_at(shot, client, centred, WESTON_FRAME_REACH)
            first = wait_until(main_shown, 10, f"the main window's client area on weston's "
                                               f"output near {centred}")
            stays(lambda: main_shown() == first, 1.0, f"the main window at {first}")
            splash_said = (f"first shown at {at}, ended at {at} (client area, no frame)"
                           if splash_seen else "mapped and gone before its pixels could be read")
            print(f"weston 10 headless, XWayland, {d.width}x{d.height}: splash {splash_said}; "
                  f"main window's client area "
                  f"first shown at {first}, ended at {first}; centred client area {centred}; "
                  f"no _NET_FRAME_EXTENTS from weston", flush=True)
        finally:
            watch.close()


def differing(d, a, b):
    result = subprocess.run(["compare", "-metric", "AE", a, b, "null:"], env=d.env,
                            capture_output=True, text=True, timeout=60)
    return int(float(result.stderr.split()[0]))


def e2e_native_wayland(executable, sheet_tool):
    if lacking := unmet("weston", "xdotool", "compare", WAYLAND_PLUGIN):
        return skip_row(f"not installed: {', '.join(lacking)}")
    from screen_reader import MainWindow, Reader, find
    with Desktop(wm=None, weston="nested", a11y=True) as d:
        # The toolkit's Wayland client keeps the proxies of the compositor's
        # globals to the end of the process. Their stacks end in libwayland, which
        # the sanitizer's fast unwinder cannot pass (no frame pointers), so no
        # suppression can name them, and the slow unwinder makes the whole run
        # crawl: the leak check is off here, every other check stays on.
        if "ASAN_OPTIONS" in d.env:
            d.env["ASAN_OPTIONS"] += ":detect_leaks=0"
        reader = Reader(d)
        app = d.launch(executable, env=d.wayland_env(QT_QPA_PLATFORM="wayland"))
        main_window = MainWindow(reader, reader.application(app, 30))
        wait_until(lambda: reader.showing(main_window.frame), 20, "the main window to show")
        weston = d.weston_window()
        # The pointer rests on the desktop's lower right corner, away from the
        # guide's tooltips.
        d.enter_weston(d.width - 2, d.height - 2)
        d.focus(weston)

        # Where the Edit menu drops down: the window is found on the screen by the
        # map picture it shows, and the accessibility bus gives the picture's and
        # the Edit item's places within the window. Only that area is compared:
        # the title bar changes as the window takes the focus.
        picture = next(p for p in main_window.pictures if reader.showing(p))
        px, py, _, _ = reader.extents(picture)
        edit = find(main_window.frame, lambda a: a.getRoleName() == "menu item"
                    and a.name == "Edit")
        ex, ey, ew, eh = reader.extents(edit)
        subprocess.run([sheet_tool, os.path.join(d.tmp, "pictures")], check=True,
                       capture_output=True, timeout=60)
        blank = raw(d, os.path.join(d.tmp, "pictures", "blank.png"))
        screen = raw(d, d.screenshot(os.path.join(d.tmp, "whole.png")))
        at = found_at(screen, blank, (0, 0), max(d.width, d.height))
        check(at is not None, "the main window's map picture is nowhere on the screen")
        item = (at[0] - px + ex, at[1] - py + ey)
        # The page text, which a left button leaves alone.
        lx, ly, lw, lh = reader.extents(main_window.label)
        beside = (at[0] - px + lx + lw // 2, at[1] - py + ly + lh - 10)

        # Keys reach the window that is active, as the accessibility bus tells.
        # weston activates a window it maps, but nested in a loaded X server now
        # and then it leaves the keyboard with none (about one start in ten
        # here): a click on the page text then gives it, as a person's would.
        # The guide centres its main window, so a later start has its page text
        # there too.
        def active(frame):
            return reader.has_state(frame, reader.atspi.STATE_ACTIVE)

        def make_active(frame):
            if not active(frame):
                print("the main window was not active: clicked on its page text")
                d.run("xdotool", "mousemove", str(beside[0]), str(beside[1]), "click", "1")
                d.run("xdotool", "mousemove", str(d.width - 2), str(d.height - 2))
            wait_until(lambda: active(frame), 10, "the main window to be active, the keys' window")
        make_active(main_window.frame)
        drop_down = d.geometry(weston)
        drop_down.x, drop_down.y, drop_down.width, drop_down.height = \
            item[0], item[1] + eh, 100, 30

        def shot(name):
            return d.screenshot(os.path.join(d.tmp, f"{name}.png"), crop=drop_down)
        # Settled once two shots in a row agree: the splash fades out on its own time.
        shots = [shot("closed-0")]

        def settled():
            shots.append(shot(f"closed-{len(shots)}"))
            return differing(d, shots[-2], shots[-1]) == 0
        wait_until(settled, 10, "the screen to settle")
        closed = shots[-1]
        opened = 500  # pixels of the drop-down area the open menu changes, at least

        # The menu is waited for by its map: its popup showing on the accessibility
        # bus, and then drawn on weston's output. weston nested in a loaded Xvfb now
        # and then loses a key sent to a window it has just activated (about one
        # run in fifty here): a menu that has not mapped within the bound is asked
        # for again, at most twice more. A menu that opens and closes at once still
        # fails the check that it stays open.
        popup = find(edit, lambda a: a.getRoleName() == "popup menu")

        def opens(name, how, send):
            for attempt in range(1, 4):
                send()
                try:
                    wait_until(lambda: reader.showing(popup), 10,
                               f"the Edit menu's popup to map after {how} (try {attempt} of 3, "
                               f"the main window {'' if active(main_window.frame) else 'not '}"
                               f"active)")
                except Failure as error:
                    lost = error
                    d.keys("Escape", "Escape", delay=100)
                    continue
                return wait_until(lambda: differing(d, shot(name), closed) > opened, 10,
                                  f"the mapped Edit menu drawn on weston's output ({name})")
            raise Failure(f"the Edit menu never opened ({name}): {lost}")
        opens("open", "Alt+E", lambda: d.keys("alt+e", delay=100))
        stays(lambda: reader.showing(popup) and differing(d, shot("open"), closed) > opened, 0.5,
              "the Edit menu open, as Alt+E left it")
        # The first Escape closes the menu, the second leaves the menu bar.
        d.keys("Escape", "Escape", delay=100)
        wait_until(lambda: not reader.showing(popup), 10,
                   "the Edit menu's popup to unmap on Escape")
        wait_until(lambda: differing(d, shot("closed-again"), closed) == 0, 5,
                   "the Edit menu to close on Escape")

        click = (item[0] + ew // 2, item[1] + eh // 2)
        d.run("xdotool", "mousemove", str(click[0]), str(click[1]))
        opens("open-by-mouse", "a click on Edit",
              lambda: d.run("xdotool", "mousemove", str(click[0]), str(click[1]), "click", "1"))
        stays(lambda: reader.showing(popup) and differing(d, shot("open-by-mouse"), closed) >
              opened, 0.5,
              "the Edit menu open, as the click left it")
        # Beside it, on the page text: the window keeps the focus.
        d.run("xdotool", "mousemove", str(beside[0]), str(beside[1]), "click", "1")
        wait_until(lambda: not reader.showing(popup), 10,
                   f"the Edit menu's popup to unmap on a click beside it, at {beside}")
        wait_until(lambda: differing(d, shot("closed-by-mouse"), closed) == 0, 5,
                   f"the Edit menu to close on a click beside it, at {beside}")
        d.keys("ctrl+q")
        status = app.wait_exit(10)
        check(status == 0, f"native Wayland: status {status} after Ctrl+Q:\n{app.output()}")

        # No platform named, no X display, a Wayland display and a tty session:
        # Wayland, as the toolkit itself would take.
        app = d.launch(executable, env=d.wayland_env(XDG_SESSION_TYPE="tty"))
        main_window = MainWindow(reader, reader.application(app, 30))
        wait_until(lambda: reader.showing(main_window.frame), 20,
                   "the main window to show with WAYLAND_DISPLAY alone")
        d.focus(weston)
        make_active(main_window.frame)
        d.keys("ctrl+q")
        status = app.wait_exit(10)
        check(status == 0, f"WAYLAND_DISPLAY alone: status {status} after Ctrl+Q:\n"
                           f"{app.output()}")
        print("weston 10 nested in Xvfb, native Wayland: main window shown, Alt+E opened the "
              "Edit menu and it stayed open, Escape closed it; a click on Edit opened it and it stayed "
              "open, a click beside it closed it; Ctrl+Q ended with status 0; the same start "
              "with WAYLAND_DISPLAY alone (no platform named, a tty session)")


TESTS = {"depth8": e2e_depth_8, "xwayland": e2e_xwayland, "native-wayland": e2e_native_wayland}


def each_in_its_own_process(executable, sheet_tool):
    """python-xlib keeps the event codes of the last server's extensions for every
    connection after it: a server with other extensions (XWayland, an 8-bit Xvfb)
    breaks the next connection. Each test runs in a process of its own."""
    statuses = [subprocess.run([sys.executable, "-B", os.path.abspath(__file__), executable,
                                sheet_tool, name], timeout=600).returncode for name in TESTS]
    return 1 if any(s not in (0, SKIP) for s in statuses) else \
        SKIP if all(s == SKIP for s in statuses) else 0


if __name__ == "__main__":
    # Usage: e2e_sessions.py EXECUTABLE PICTURE_SHEET_TOOL [depth8 | xwayland | native-wayland]
    # The tool writes the program's pictures as PNG files.
    if len(sys.argv) > 3:
        test = TESTS[sys.argv[3]]
        sys.exit(main([test], sys.argv[1:3]))
    sys.exit(each_in_its_own_process(*map(os.path.abspath, sys.argv[1:3])))
