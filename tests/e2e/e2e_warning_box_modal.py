#!/usr/bin/python3
"""The cheat warning box is modal: while it is open the main window takes no close
request and no menu click; once it is answered the main window closes as usual."""

import sys

from harness import (Desktop, check, main, menu_bar_height, stays, wait_for_main,
                     wait_until)

WARNING_TITLE = "Cheater!"


def warning_box(d, app):
    found = d.managed_titled(app, WARNING_TITLE)
    return found[0] if len(found) == 1 else None


def open_warning(d, app, window):
    d.focus(window)
    d.keys("alt+c", "u", delay=80)
    box = wait_until(lambda: warning_box(d, app), 15, "the warning box")
    state = d.prop(box, "_NET_WM_STATE") or ""
    check("_NET_WM_STATE_MODAL" in state, f"the warning box is not modal: {state!r}")
    transient = d.cardinals(box, "WM_TRANSIENT_FOR")
    check(transient == [window], f"the box is not transient for the main window: {transient}")
    return box


def e2e_warning_box_modal(executable):
    with Desktop() as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        box = open_warning(d, app, window)

        # A close request to the main window changes nothing while the box is open.
        d.close_request(window)
        still = lambda: (app.alive() and d.geometry(window).viewable
                         and warning_box(d, app) == box)
        stays(still, 0.6, "the program, its main window and the box after a close request")

        # Clicks on the main window's menu bar open no menu.
        bar = menu_bar_height(d, window)
        for x in (15, 50, 90):
            d.click(window, x, bar // 2, 1)
        d.park_pointer()
        stays(lambda: not d.popups(app) and still(), 0.6, "no menu under the modal box")

        # Answered No, the box goes and the main window closes as usual.
        d.focus(box)
        d.keys("n")
        wait_until(lambda: warning_box(d, app) is None, 10, "the box to go on No")
        check(app.alive(), "the program ended when the box was answered")
        d.close_request(window)
        status = app.wait_exit(20)
        check(status == 0, f"exit status {status} after closing the main window:\n{app.output()}")


def e2e_warning_box_modal_escape(executable):
    """Escape answers the box; it does not come back for a second cheat."""
    with Desktop() as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        box = open_warning(d, app, window)
        d.focus(box)
        d.keys("Escape")
        wait_until(lambda: warning_box(d, app) is None, 10, "the box to go on Escape")
        d.focus(window)
        d.keys("alt+c", "u", delay=80)
        wait_until(lambda: not d.popups(app), 10, "the Cheats menu to close")
        stays(lambda: warning_box(d, app) is None and app.alive(), 0.6,
              "no second warning box")
        d.close_request(window)
        status = app.wait_exit(20)
        check(status == 0, f"exit status {status}:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main([e2e_warning_box_modal, e2e_warning_box_modal_escape]))
