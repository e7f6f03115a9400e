#!/usr/bin/python3
"""The splash window: borderless, off the taskbar, centred, deaf to input, and
replaced by the main window about two seconds after start."""

import sys

from harness import (SPLASH_SIZE, SPLASH_TITLE, Desktop, check, main, wait_for_splash,
                     watch_handover)

# A slow (sanitizer) build starts later but the wait itself is the timer's.
HANDOVER_MIN, HANDOVER_MAX = 1.8, 3.5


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

    types = d.prop(splash, "_NET_WM_WINDOW_TYPE") or ""
    state = d.prop(splash, "_NET_WM_STATE") or ""
    check("_NET_WM_WINDOW_TYPE_SPLASH" in types or "_NET_WM_STATE_SKIP_TASKBAR" in state,
          f"the splash would get a taskbar button: type {types!r}, state {state!r}")
    check(d.title(splash) == SPLASH_TITLE, f"splash title {d.title(splash)!r}")
    check(d.prop(splash, "WM_NAME") == f'"{SPLASH_TITLE}"', "WM_NAME is not the title")
    allowed = d.prop(splash, "_NET_WM_ALLOWED_ACTIONS") or ""
    check("RESIZE" not in allowed and "MAXIMIZE" not in allowed,
          f"the splash can be resized: {allowed}")


def e2e_splash_window(executable):
    """Its look, and input of every kind leaves it as it is until the hand-over."""
    with Desktop() as d:
        app = d.launch(executable)
        splash = wait_for_splash(d, app)
        check_splash_looks(d, splash)
        before = d.geometry(splash)

        # The window manager's close: its close key and a close request.
        d.focus(splash)
        d.keys("alt+F4")
        d.close_request(splash)
        # Clicks with each button, and keys, on the picture.
        for button in (1, 2, 3):
            d.click(splash, 94, 118, button)
        d.run("xdotool", "mousemove", "--window", str(splash), "20", "20",
              "mousedown", "1", "mousemove", "--window", str(splash), "150", "200", "mouseup", "1")
        d.keys("Escape", "Return", "space", "q", "ctrl+q", "alt+space")
        d.park_pointer()

        check(app.elapsed() < HANDOVER_MIN - 0.2,
              f"input took until {app.elapsed():.2f} s, too late to test the wait")
        after = d.geometry(splash)
        check(after is not None and after.viewable, "the splash went away on input")
        check((after.x, after.y, after.width, after.height) ==
              (before.x, before.y, before.width, before.height),
              f"the splash moved or changed size: {before} -> {after}")

        handover = watch_handover(d, app, splash)
        print(f"splash gone at {handover.splash_gone:.3f} s, "
              f"main window at {handover.main_shown:.3f} s")
        check(HANDOVER_MIN <= handover.splash_gone <= HANDOVER_MAX,
              f"the splash went at {handover.splash_gone:.2f} s")
        check(HANDOVER_MIN <= handover.main_shown <= HANDOVER_MAX,
              f"the main window came at {handover.main_shown:.2f} s")
        check(app.alive(), "the program ended at the hand-over")


def e2e_splash_window_without_session_bus(executable):
    """With no session bus at all the splash still hands over to the main window."""
    with Desktop(dbus=False) as d:
        app = d.launch(executable)
        splash = wait_for_splash(d, app)
        handover = watch_handover(d, app, splash)
        check(HANDOVER_MIN <= handover.main_shown <= HANDOVER_MAX,
              f"the main window came at {handover.main_shown:.2f} s")


if __name__ == "__main__":
    sys.exit(main([e2e_splash_window, e2e_splash_window_without_session_bus]))
