#!/usr/bin/python3
"""The splash window, drawn by the launcher through xcb and, where the launcher
leaves it to the toolkit, by the toolkit: borderless, off the taskbar, centred,
deaf to input and to close requests, and replaced by the main window two
seconds after its creation."""

import sys

from e2e_centring import StructureWatch, wait_for_window
from harness import (MAIN_TITLE, SPLASH_SIZE, SPLASH_TITLE, Desktop, check, for_each_splash_path,
                     main, wait_for_splash, wait_until, watch_handover)

# A slow (sanitizer) build starts later but the wait itself is the timer's.
HANDOVER_MIN, HANDOVER_MAX = 1.99, 3.5
# The splash lives 2 s from its creation, which comes before the test first sees
# it: seen to gone is at most that, give or take the polling.
LIFETIME_MAX = 2.05


# Mapped to unmapped, as the X server tells a client of the test's own: the
# splash's timer counts its 2000 ms from the window's creation, which comes before
# its mapping, so its time on the screen is 2000 ms at most, give or take the
# timer's precision and the time to read the events.
LIFE_ON_SCREEN_MAX = 2.015
# Where the program itself puts it on a 1024 x 768 screen with nothing to move it:
# left 418, top 265.5 rounded to the nearest whole pixel.
SPLASH_AT = (418, 266)


def check_splash_looks(d, splash):
    g = d.geometry(splash)
    check(g.viewable, "the splash is not viewable")
    check((g.width, g.height) == SPLASH_SIZE, f"splash size {g.width}x{g.height}")
    # 1024 x 768: left 418, top 265.5 placed on a whole pixel.
    check(g.x == 418 and g.y in (265, 266), f"splash not centred: top-left {g.x}, {g.y}")

    extents = d.frame_extents(splash)
    check(extents is None or extents == [0, 0, 0, 0], f"splash has a frame: {extents}")
    frame = d.geometry(d.frame_window(splash))
    check((frame.x, frame.y, frame.width, frame.height) == (g.x, g.y, g.width, g.height),
          f"the window manager's frame {frame} is larger than the splash {g}")
    motif = d.cardinals(splash, "_MOTIF_WM_HINTS")
    check(motif is not None and len(motif) >= 3 and motif[0] & 2 and motif[2] == 0,
          f"the splash does not ask for no decorations: _MOTIF_WM_HINTS {motif}")

    types = d.prop(splash, "_NET_WM_WINDOW_TYPE") or ""
    state = d.prop(splash, "_NET_WM_STATE") or ""
    check("_NET_WM_WINDOW_TYPE_SPLASH" in types or "_NET_WM_STATE_SKIP_TASKBAR" in state,
          f"the splash would get a taskbar button: type {types!r}, state {state!r}")
    check(d.title(splash) == SPLASH_TITLE, f"splash title {d.title(splash)!r}")
    check(d.prop(splash, "WM_NAME") == f'"{SPLASH_TITLE}"', "WM_NAME is not the title")
    allowed = d.prop(splash, "_NET_WM_ALLOWED_ACTIONS") or ""
    check("RESIZE" not in allowed and "MAXIMIZE" not in allowed,
          f"the splash can be resized: {allowed}")


def same_client(d, a, b):
    """Whether two windows were made by one X client: their ids share its base."""
    mask = d.x.display.info.resource_id_mask
    return a & ~mask == b & ~mask


def splash_window(executable, path, env):
    """Its look; input of every kind, and WM_DELETE_WINDOW sent straight to it, leave
    it as it is until the hand-over; the main window carries its WM_CLASS."""
    with Desktop() as d:
        app = d.launch(executable, env=env)
        splash = wait_for_splash(d, app)
        seen = app.elapsed()
        check_splash_looks(d, splash)
        before = d.geometry(splash)
        wm_class = d.prop(splash, "WM_CLASS")

        # Closing: the window manager's close key and close request (which openbox
        # does not pass on to a splash), and the close message itself, as any
        # window manager or tool can send it.
        d.focus(splash)
        d.keys("alt+F4")
        d.close_request(splash)
        d.delete_window(splash)
        # Clicks with each button, and keys, on the picture.
        for button in (1, 2, 3):
            d.click(splash, 94, 118, button)
        d.run("xdotool", "mousemove", "--window", str(splash), "20", "20",
              "mousedown", "1", "mousemove", "--window", str(splash), "150", "200", "mouseup", "1")
        d.keys("Escape", "Return", "space", "q", "ctrl+q", "alt+space")
        d.delete_window(splash)
        d.park_pointer()

        check(app.elapsed() < HANDOVER_MIN - 0.2,
              f"input took until {app.elapsed():.2f} s, too late to test the wait")
        after = d.geometry(splash)
        check(after is not None and after.viewable, "the splash went away on input")
        check((after.x, after.y, after.width, after.height) ==
              (before.x, before.y, before.width, before.height),
              f"the splash moved or changed size: {before} -> {after}")

        handover = watch_handover(d, app, splash)
        print(f"{path}: splash seen at {seen:.3f} s, gone at {handover.splash_gone:.3f} s, "
              f"main window at {handover.main_shown:.3f} s")
        check(HANDOVER_MIN <= handover.splash_gone <= HANDOVER_MAX,
              f"the splash went at {handover.splash_gone:.2f} s")
        check(handover.splash_gone - seen <= LIFETIME_MAX,
              f"the splash lived {handover.splash_gone - seen:.3f} s after it was seen: "
              "its wait does not count from its creation")
        check(HANDOVER_MIN <= handover.main_shown <= HANDOVER_MAX,
              f"the main window came at {handover.main_shown:.2f} s")
        check(app.alive(), "the program ended at the hand-over")
        check(d.prop(handover.main, "WM_CLASS") == wm_class,
              f"WM_CLASS: splash {wm_class}, main window {d.prop(handover.main, 'WM_CLASS')}")
        # Who drew the splash: the launcher on its own connection, or the toolkit on
        # the one the main window uses.
        check(same_client(d, splash, handover.main) == (path == "toolkit"),
              f"the {path} path's splash {splash:#x} and main window {handover.main:#x}")


def splash_life_and_place(executable, path, env):
    """With no window manager to place or hold it, the splash is mapped exactly where
    the program puts it, stays there, and leaves the screen at most 2015 ms later."""
    with Desktop(wm=None) as d:
        watch = StructureWatch(d.env["DISPLAY"])
        try:
            app = d.launch(executable, env=env)
            # Its life is read from the record: seen once is enough, even if gone.
            splash = wait_for_window(d, watch, app, SPLASH_TITLE, viewable=False)
            wait_for_window(d, watch, app, MAIN_TITLE)
            wait_until(lambda: watch.first(splash, "unmap"), 10, "the splash to leave the screen")
            mapped_at, mapped, _, _ = watch.first(splash, "map")
            _, unmapped, _, _ = watch.first(splash, "unmap")
            moves = watch.of(splash, "move")
        finally:
            watch.close()
    placed = [(x, y) for i, _, x, y in moves if i < mapped_at]
    moved = [(x, y) for i, t, x, y in moves if i > mapped_at and t < unmapped]
    life = unmapped - mapped
    print(f"{path}: splash mapped at {placed[-1] if placed else None}, on the screen for "
          f"{life * 1000:.1f} ms")
    check(placed and placed[-1] == SPLASH_AT,
          f"the splash was mapped at {placed[-1] if placed else None}, not {SPLASH_AT}")
    check(not moved, f"the splash moved while it showed: {moved}")
    check(1.5 < life <= LIFE_ON_SCREEN_MAX,
          f"the splash was on the screen for {life * 1000:.1f} ms: its wait does not "
          "count 2000 ms from its creation")


def splash_window_without_session_bus(executable, path, env):
    """With no session bus at all the splash still hands over to the main window."""
    with Desktop(dbus=False) as d:
        app = d.launch(executable, env=env)
        splash = wait_for_splash(d, app)
        handover = watch_handover(d, app, splash)
        check(HANDOVER_MIN <= handover.main_shown <= HANDOVER_MAX,
              f"the main window came at {handover.main_shown:.2f} s")


if __name__ == "__main__":
    sys.exit(main(for_each_splash_path(splash_window) + for_each_splash_path(splash_life_and_place) +
                  for_each_splash_path(splash_window_without_session_bus)))
