#!/usr/bin/python3
"""The guide through a screen reader's ears: the accessibility tree on at-spi's
bus, read with pyatspi while pages are chosen from the menus by keyboard. The
page text and the map frame's caption read as the window shows them, each page
change is announced, the menu items carry their states, and the warning box is
an alert with its two buttons."""

import sys

from harness import Desktop, Failure, check, main, wait_for_main, wait_until
from screen_reader import NAME_CHANGED, TEXT_INSERTED, MainWindow, Reader, children, walk

GOTO_ITEMS = ["Introduction", "Chapter 1: Forest Frontier", "Chapter 2: The Cave",
              "Chapter 3: Forever Plain", "Chapter 3 Boss", "Chapter 4: Into Kethmoor",
              "Chapter 5: Return to the plain", "Final Chapter: Morvax's Ambition"]

# keys typed, frame caption, a piece of the page text, the map picture on show, the
# Goto item with the check mark. In this order each page differs from the one before.
PAGES = [
    (("alt+e", "o", "2"), "The Cave", "Get to level 3 or higher", "The Cave: map of chapter 2",
     "Chapter 2: The Cave"),
    (("alt+e", "o", "b"), "Chapter 3 Boss", "Wh-wh-whoa!", "Chapter 3 Boss: picture of the boss",
     "Chapter 3 Boss"),
    (("alt+e", "o", "1"), "Forest Frontier", "Sadly, this is the only chapter",
     "Forest Frontier: map of chapter 1", "Chapter 1: Forest Frontier"),
    (("alt+e", "o", "3"), "Forever Plain", "Hooray! A new member", "Forever Plain: map of chapter 3",
     "Chapter 3: Forever Plain"),
    (("alt+e", "o", "4"), "Into Kethmoor", "You've made it to Kethmoor.", "Into Kethmoor: map of chapter 4",
     "Chapter 4: Into Kethmoor"),
    (("alt+e", "o", "5"), "Return to Plain", "Run, Orin, run!", "Return to Plain: map of chapter 5",
     "Chapter 5: Return to the plain"),
    (("alt+e", "o", "f"), "Morvax's Ambition", "Woooooooooah!", "Map not selected",
     "Final Chapter: Morvax's Ambition"),
    (("alt+e", "o", "i"), "Map", "Hi there, and welcome", "Map not selected", "Introduction"),
    (("alt+e", "o", "2"), "The Cave", "Get to level 3 or higher", "The Cave: map of chapter 2",
     "Chapter 2: The Cave"),
    # The first cheat asks first (see below); Orin's page leaves the map as it was.
    (("alt+c", "a", "n"), "Map", "1->GAME(17)\n", "The Cave: map of chapter 2", None),
    (("alt+c", "a", "a"), "Map", "1->GAME2(17)\n", "The Cave: map of chapter 2", None),
    (("alt+c", "a", "t"), "Map", "1->GAME3(17)\n", "Map not selected", None),
    (("alt+c", "u"), "Map", "''1->GAME(9)''", "Map not selected", None),
    (("alt+c", "n", "Return"), "Map", "''999999->GAME4(5)''", "Map not selected", None),
    (("alt+c", "n", "n", "Return"), "Map", "Are you kiddin?! I'm not going to tell ya!",
     "Map not selected", None),
]


def expect_page(reader, window, goto, caption, piece, picture, checked, before, mark):
    """Waits until the tree reads the page, then checks the Goto items' marks and what
    was announced on the way. goto: the Goto items by name; before: the caption
    before the change; mark: the number of events heard before it."""
    def reads():
        reader.pump()
        frame_name, name, text, shown = window.page()
        return (frame_name == caption and text is not None and piece in text and name == text
                and shown == [picture])

    try:
        wait_until(reads, 10, f"the tree to read the page {caption!r} with {piece!r}")
    except Failure as error:
        raise Failure(f"{error}:\n{window.dump()}") from None
    text = window.page()[2]
    check("\r" not in text, f"a CR in the page text as read: {text!r}")
    marked = [name for name, item in goto.items()
              if reader.has_state(item, reader.atspi.STATE_CHECKED)]
    check(marked == ([checked] if checked else []),
          f"checked on the page {caption!r}: {marked}")

    # Each change comes with its event, carrying the new text.
    def since(kind, source):
        return [d for (t, s, d) in reader.events[mark:] if t == kind and s == source]

    wait_until(lambda: reader.pump() or (since(TEXT_INSERTED, window.label) == [text]
                                        and since(NAME_CHANGED, window.label)), 10,
               f"the label's text and name changes for {caption!r}: {reader.events[mark:]}")
    if before != caption:
        wait_until(lambda: reader.pump() or since(NAME_CHANGED, window.map), 10,
                   f"the map frame's name change to {caption!r}")
    else:
        check(not since(NAME_CHANGED, window.map), "a name change for an unchanged caption")


def e2e_screen_reader(executable):
    with Desktop(a11y=True) as d:
        reader = Reader(d)
        app = d.launch(executable)
        window_id = wait_for_main(d, app)
        d.focus(window_id)
        window = MainWindow(reader, reader.application(app))
        goto = {name: window.menu_item(name) for name in GOTO_ITEMS}

        # At start: the introduction, and the roles Qt gives the controls.
        caption, name, text, shown = window.page()
        check(caption == "Map" and shown == ["Map not selected"], window.dump())
        check(text is not None and text.startswith("Hi there, and welcome") and name == text,
              f"the page text reads {name!r} / {text!r} at start")
        roles = sorted({a.getRoleName() for a, _ in walk(window.frame)})
        check(roles == ["filler", "frame", "image", "label", "menu bar", "menu item", "panel",
                        "popup menu"], f"roles in the main window: {roles}")
        check(window.label.description ==
              "A Discription of a currently selected map or and other...",
              f"the page text's description is {window.label.description!r}")
        exit_item = window.menu_item("Exit")
        check("Ctrl+Q" in exit_item.queryAction().getKeyBinding(0),
              f"Exit's key binding reads {exit_item.queryAction().getKeyBinding(0)!r}")

        # Tab moves the keyboard focus to nothing. The page as the screen reader
        # reads it (a filler named by the caption) says it is focused all along,
        # so that the reader takes it in; no control does.
        def focused():
            return [(a.getRoleName(), a.name) for a, _ in walk(window.frame)
                    if reader.has_state(a, reader.atspi.STATE_FOCUSED)
                    and a.getRoleName() not in ("frame", "menu item", "menu")]
        check(focused() == [("filler", "Map")], f"focused at start: {focused()}")
        d.keys("Tab", "Tab", "Tab")
        check(focused() == [("filler", "Map")], f"Tab focused {focused()}")

        before = caption
        for keys, caption, piece, picture, checked in PAGES:
            reader.pump()
            mark = len(reader.events)
            d.keys(*keys)
            if keys == ("alt+c", "a", "n"):
                # The warning box: an alert with its question and two buttons. Yes is the default.
                application = reader.application(app)
                alert = wait_until(lambda: [w for w in children(application)
                                            if w.getRoleName() == "alert"
                                            and reader.showing(w)], 10, "the warning box")[0]
                check(alert.name == "Cheater!", f"the alert is named {alert.name!r}")
                buttons = [a.name for a, _ in walk(alert) if a.getRoleName() == "push button"]
                check(buttons == ["Yes", "No"], f"the alert's buttons are {buttons}")
                labels = [a.name for a, _ in walk(alert) if a.getRoleName() == "label"]
                check("Are you sure you want to cheat? Fine! spoil the fun!" in labels,
                      f"the alert reads {labels}")
                d.keys("Return")
            expect_page(reader, window, goto, caption, piece, picture, checked, before, mark)
            before = caption

        # A magic page reads as its ten lines; the movies item is disabled once used.
        reader.pump()
        mark = len(reader.events)
        d.keys("alt+c", "a", "a")
        expect_page(reader, window, goto, "Map", "1->GAME2(17)\n", "Map not selected", None,
                    "Map", mark)
        lines = window.page()[2].split("\n")
        check(len(lines) == 10 and lines[-1] == "Notice that the ''->'' sign is found near the "
              "key 1.", f"the magic page reads as {lines}")
        movies = window.menu_item("Unlock movies")
        check(not reader.has_state(movies, reader.atspi.STATE_ENABLED),
              "Unlock movies is still enabled after use")

        d.close_request(window_id)
        check(app.wait_exit(20) == 0, f"exit status {app.proc.returncode}:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main([e2e_screen_reader]))
