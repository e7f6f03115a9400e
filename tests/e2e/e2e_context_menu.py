#!/usr/bin/python3
"""A right-button release over the page text pops up the Goto menu at the
pointer; Escape closes it; other buttons open nothing."""

import sys

from harness import Desktop, check, main, menu_bar_height, stays, wait_for_main, wait_until

# A point inside the page text, in client coordinates below the menu bar.
TEXT_POINT = (200, 120)


def e2e_context_menu(executable):
    with Desktop() as d:
        app = d.launch(executable)
        window = wait_for_main(d, app)
        d.focus(window)
        bar = menu_bar_height(d, window)
        x, y = TEXT_POINT[0], TEXT_POINT[1] + bar
        check(not d.popups(app), "a popup is open before any click")

        d.click(window, x, y, 3)
        popup = wait_until(lambda: d.popups(app), 10, "the context menu")
        check(len(popup) == 1, f"{len(popup)} popups for one right click")
        g = d.geometry(next(iter(popup)))
        origin = d.geometry(window)
        px, py = origin.x + x, origin.y + y
        check(abs(g.x - px) <= 4 and abs(g.y - py) <= 4,
              f"the menu {g} does not open at the pointer {px}, {py}")
        check(g.width > 100 and g.height > 8 * 15,
              f"the menu {g} is too small for the eight Goto pages")

        d.keys("Escape")
        wait_until(lambda: not d.popups(app), 10, "Escape to close the context menu")
        check(app.alive(), "the program ended on Escape")
        check(d.geometry(window).viewable, "the main window went away on Escape")

        # The left and middle buttons open nothing; the pointer then moves off the
        # text so that its tooltip stays away.
        for button in (1, 2):
            d.click(window, x, y, button)
            d.park_pointer()
            stays(lambda: not d.popups(app), 0.5, f"no popup after button {button}")
        check(app.alive(), "the program ended on a click")

        # A second right click opens the menu again.
        d.click(window, x, y, 3)
        wait_until(lambda: d.popups(app), 10, "the context menu the second time")
        d.keys("Escape")
        wait_until(lambda: not d.popups(app), 10, "the second menu to close")
        d.close_request(window)
        check(app.wait_exit(20) == 0, f"exit status {app.proc.returncode}:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main([e2e_context_menu]))
