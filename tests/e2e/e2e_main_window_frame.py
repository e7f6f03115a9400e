#!/usr/bin/python3
"""The main window: its title, its outer frame centred on the screen, a fixed
size the window manager cannot change, no maximize or minimize on offer, and the
window manager's close ending the program."""

import sys

from harness import (MAIN_CLIENT, MAIN_TITLE, Desktop, check, main, menu_bar_height, stays,
                     wait_for_main)


def check_centred_frame(d, window):
    g = d.geometry(window)
    left, right, top, bottom = d.frame_extents(window)
    outer = (g.x - left, g.y - top, g.width + left + right, g.height + top + bottom)
    frame = d.geometry(d.frame_window(window))
    check((frame.x, frame.y, frame.width, frame.height) == outer,
          f"frame window {frame} is not client {g} plus extents {left, right, top, bottom}")
    want_x, want_y = (d.width - outer[2]) / 2, (d.height - outer[3]) / 2
    check(abs(outer[0] - want_x) <= 1 and abs(outer[1] - want_y) <= 1,
          f"outer frame at {outer[0]}, {outer[1]} on {d.width}x{d.height}; "
          f"centred is {want_x}, {want_y}")
    return g


def size_hints(d, window):
    """The minimum and maximum sizes in WM_NORMAL_HINTS: flags, x, y, width, height,
    minimum width and height (flag 16), maximum width and height (flag 32), ..."""
    hints = d.cardinals(window, "WM_NORMAL_HINTS") or [0] * 9
    return {"minimum": tuple(hints[5:7]) if hints[0] & 16 else None,
            "maximum": tuple(hints[7:9]) if hints[0] & 32 else None}


def e2e_main_window_frame(executable):
    with Desktop() as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        check(d.title(window) == MAIN_TITLE, f"title {d.title(window)!r}")
        check(d.prop(window, "WM_NAME") == f'"{MAIN_TITLE}"', "WM_NAME is not the title")
        g = check_centred_frame(d, window)

        bar = menu_bar_height(d, window)
        check(g.width == MAIN_CLIENT[0], f"client width {g.width}")
        check(12 <= bar <= 40, f"menu bar {bar} px high above a {MAIN_CLIENT[1]} px client area")

        hints = size_hints(d, window)
        check(hints["minimum"] is not None and hints["minimum"] == hints["maximum"],
              f"resizable: size hints {hints}")
        check(hints["minimum"] == (g.width, g.height),
              f"size hints {hints} differ from the window's size {g}")

        # A taskbar button: neither skipped nor typed as a tool or splash.
        state = d.prop(window, "_NET_WM_STATE") or ""
        types = d.prop(window, "_NET_WM_WINDOW_TYPE") or ""
        check("SKIP_TASKBAR" not in state, f"off the taskbar: {state}")
        check(types.startswith("_NET_WM_WINDOW_TYPE_NORMAL"), f"window type {types}")

        # What the program publishes: no minimize, no maximize (Motif hints), and what the
        # window manager then offers: no maximize, no resize.
        motif = d.cardinals(window, "_MOTIF_WM_HINTS")
        check(motif is not None and len(motif) >= 3, f"_MOTIF_WM_HINTS {motif}")
        flags, functions, decorations = motif[:3]
        mwm_func_all, mwm_func_minimize, mwm_func_maximize = 1, 8, 16
        mwm_decor_all, mwm_decor_minimize, mwm_decor_maximize = 1, 32, 64
        if flags & 1:
            check(not functions & mwm_func_all, f"Motif functions {functions:#x} offer all")
            check(not functions & (mwm_func_minimize | mwm_func_maximize),
                  f"Motif functions {functions:#x} offer minimize or maximize")
        check(flags & 2, f"Motif hints set no decorations: {motif}")
        check(not decorations & mwm_decor_all, f"Motif decorations {decorations:#x} are all")
        check(not decorations & (mwm_decor_minimize | mwm_decor_maximize),
              f"Motif decorations {decorations:#x} show minimize or maximize")
        allowed = d.prop(window, "_NET_WM_ALLOWED_ACTIONS") or ""
        check("_NET_WM_ACTION_CLOSE" in allowed, f"no close on offer: {allowed}")
        check("MAXIMIZE" not in allowed and "_NET_WM_ACTION_RESIZE" not in allowed,
              f"maximize or resize on offer: {allowed}")

        # A resize request changes nothing.
        d.run("xdotool", "windowsize", str(window), "600", "500")
        d.run("xdotool", "windowsize", str(window), "200", "100")
        stays(lambda: (lambda h: (h.width, h.height) == (g.width, g.height))(d.geometry(window)),
              0.6, f"the window keeps its size {g.width}x{g.height}")
        check_centred_frame(d, window)

        # The window manager's close request ends the program.
        d.close_request(window)
        status = app.wait_exit(20)
        check(status == 0, f"exit status {status} after the close request:\n{app.output()}")


def e2e_main_window_frame_small_screen(executable):
    """On 800 x 600 the outer frame is centred too; the close key ends the program."""
    with Desktop(800, 600) as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        check_centred_frame(d, window)
        d.focus(window)
        d.keys("alt+F4")
        status = app.wait_exit(20)
        check(status == 0, f"exit status {status} after alt+F4:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main([e2e_main_window_frame, e2e_main_window_frame_small_screen]))
