#!/usr/bin/python3
"""A right-button release over the page text pops up the Goto menu at the
pointer; Escape closes it; other buttons open nothing. The Menu key and
Shift+F10 pop it up at the page text, with its first item ready for Enter."""

import sys

from harness import Desktop, check, main, menu_bar_height, stays, wait_for_main, wait_until

# A point inside the page text, in client coordinates below the menu bar.
TEXT_POINT = (200, 120)
# The page text's top-left corner, and a point on a legend marker, which is silent.
TEXT_CORNER = (144 + 16, 0 + 16)
MARKER_POINT = (8 + 8 + 5, 160 + 16 + 4)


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


def e2e_context_menu_keyboard(executable):
    from screen_reader import MainWindow, Reader

    with Desktop(a11y=True) as d:
        reader = Reader(d)  # to read the page that a choice shows
        app = d.launch(executable)
        window = wait_for_main(d, app)
        d.focus(window)
        page = MainWindow(reader, reader.application(app))

        def shows(caption):
            wait_until(lambda: page.map.name == caption, 10, f"the page {caption!r}")

        def popup():
            found = wait_until(lambda: d.popups(app), 10, "the context menu")
            check(len(found) == 1, f"{len(found)} popups open")
            return d.geometry(next(iter(found)))

        def closed(what):
            wait_until(lambda: not d.popups(app), 10, what)

        d.keys("alt+e", "o", "2")
        shows("The Cave")
        bar = menu_bar_height(d, window)
        origin = d.geometry(window)
        corner = (origin.x + TEXT_CORNER[0], origin.y + bar + TEXT_CORNER[1])
        label = reader.extents(page.label)
        check(label[:2] == corner, f"the page text is at {label}, not at {corner}")

        for key in ("Menu", "shift+F10"):
            # Wherever the pointer is, the menu opens at the page text's corner.
            d.park_pointer()
            d.keys(key)
            g = popup()
            check((g.x, g.y) == corner, f"{key}: the menu {g} is not at the page text {corner}")
            d.keys(key)  # over the open menu: nothing moves, nothing more opens
            stays(lambda: [repr(d.geometry(w)) for w in d.popups(app)] == [repr(g)], 0.3,
                  f"{key} pressed again leaves the one menu where it is")
            d.keys("Escape")
            closed(f"{key}: Escape to close the menu")
            check(page.map.name == "The Cave", f"{key}, Escape chose a page")

            # The first item is ready: Enter chooses the introduction, two steps down chapter 2.
            d.keys(key)
            popup()
            d.keys("Return")
            closed(f"{key}: Enter to close the menu")
            shows("Map")
            d.keys(key)
            popup()
            d.keys("Down", "Down", "Return")
            closed(f"{key}: Enter to close the menu")
            shows("The Cave")

        # The mouse rule as it was: at the pointer, and nothing over a marker.
        x, y = TEXT_POINT[0], TEXT_POINT[1] + bar
        d.click(window, x, y, 3)
        g = popup()
        check(abs(g.x - (origin.x + x)) <= 4 and abs(g.y - (origin.y + y)) <= 4,
              f"the menu {g} does not open at the pointer")
        d.keys("Escape")
        closed("Escape to close the menu opened by the mouse")
        d.click(window, MARKER_POINT[0], MARKER_POINT[1] + bar, 3)
        d.park_pointer()
        stays(lambda: not d.popups(app), 0.5, "no popup over a legend marker")

        d.close_request(window)
        check(app.wait_exit(20) == 0, f"exit status {app.proc.returncode}:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main([e2e_context_menu, e2e_context_menu_keyboard]))
