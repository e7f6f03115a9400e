#!/usr/bin/python3
"""The guide under a real screen reader: Orca with its default settings, as a
blind player meets it, keyboard only, under openbox. Each new page is spoken
without a further key; flat review reads the page text in the lines the screen
shows; the warning box is spoken as it opens; nothing is said when a choice
changes nothing. What Orca said is printed, to be read beside the screen."""

import shutil
import sys
import time

from Xlib import X

from harness import (Desktop, Failure, check, main, menu_bar_height, processes_with, skip_row,
                     wait_for_main)
from orca_session import Orca

# Where the page text lies in the client area, and the height of its lines:
# the window's 8-point interface font.
TEXT_AREA = (160, 16, 217, 249)
LINE_PITCH = 13
# What flat review reads of the legend, which stands beside the lower text
# lines: on one review line with them, or on a line of its own between them.
LEGEND = ("Shop marker Shops", "Treasure marker Treasure", "Entrance marker Enterance",
          "Exit marker Exit")
# Within this long of the last key, a page must be heard.
SPOKEN_WITHIN = 3.0


def screen_lines(d, window):
    """How many lines of text the screen shows in the page text's area: the
    13-pixel rows from its top down to the lowest row with ink in it."""
    g = d.geometry(window)
    x, y, w, h = TEXT_AREA
    y += menu_bar_height(d, window)
    image = d.root.get_image(g.x + x, g.y + y, w, h, X.ZPixmap, 0xffffffff)
    data = image.data
    lowest = -1
    for row in range(h):
        line = data[row * w * 4:(row + 1) * w * 4]
        # Dark pixels: the text colour on the light face colour.
        if any(line[i] < 128 and line[i + 1] < 128 and line[i + 2] < 128
               for i in range(0, len(line), 4)):
            lowest = row
    return lowest // LINE_PITCH + 1


def announced(orca, since, first_words, what):
    """The notification that says the page, heard within SPOKEN_WITHIN of the
    mark; its words."""
    heard = orca.wait_for(lambda u: u.words.startswith("notification ")
                          and first_words in u.words, SPOKEN_WITHIN + 2, what, since)
    delay = heard.when - orca.key_time
    check(delay <= SPOKEN_WITHIN, f"{what} came {delay:.2f} s after the key")
    print(f"  {what}, {delay:.2f} s after the last key: {heard.words!r}")
    return heard.words


def review_page(orca, first_words, last_words):
    """Flat review from the top of the window, line by line, until the line with
    last_words. Returns what it read of the page text, from the line with
    first_words on, and every review line it read on the way."""
    orca.quiet(0.5)
    since = orca.mark()
    orca.type(("KP_Insert", "KP_Home"))  # to the top of the window
    orca.quiet(0.5)
    lines, everything = [], []
    for _ in range(40):
        mark = orca.mark()
        orca.type("KP_Page_Up")  # the next line
        orca.wait_for(lambda u: True, 5, f"the review line after {lines[-1:]}", mark)
        orca.quiet(0.3)
        said = " ".join(u.words for u in orca.said(mark))
        everything.append(said)
        for entry in LEGEND:
            said = said.replace(entry + " ", "").replace(entry, "")
        if said and (lines or first_words in said):
            lines.append(said)
        if last_words in said:
            return lines, everything
    raise Failure(f"no review line with {last_words!r}; Orca said {orca.said(since)}")


def nothing_announced(orca, since, duration, what):
    time.sleep(duration)  # the time in which a notification would have come
    said = [u for u in orca.said(since) if u.words.startswith("notification")]
    check(not said, f"{what}: {said}")


def e2e_orca(executable):
    if not shutil.which("orca") or not shutil.which("speech-dispatcher"):
        return skip_row("orca or speech-dispatcher is not installed")
    with Desktop(a11y=True) as d:
        home = d.home
        with Orca(d) as orca:
            app = d.launch(executable)
            window = wait_for_main(d, app)
            d.focus(window)
            orca.quiet(1.0)

            print("Chapter 2, from the menu bar (Alt+E, O, 2):")
            mark = orca.mark()
            orca.type(("Alt_L", "e"), "o", "2")
            words = announced(orca, mark, "Get to level 3 or higher", "Chapter 2")
            check(words.startswith("notification The Cave"), f"the caption first: {words!r}")

            shown = screen_lines(d, window)
            review, everything = review_page(orca, "Get to level 3", "magic spell learned.")
            print(f"  flat review, {len(review)} lines; the screen shows {shown}:")
            for line in review:
                print(f"    {line!r}")
            check(len(review) == shown, f"{len(review)} review lines for {shown} on the screen")
            check(shown == 8, f"the chapter 2 page shows {shown} lines")
            # The map picture is read too, though it was hidden when the window opened.
            check("The Cave colon: map of chapter 2" in everything,
                  f"no map picture in the review: {everything}")

            print("The final chapter (Alt+E, O, F):")
            mark = orca.mark()
            orca.type(("Alt_L", "e"), "o", "f")
            words = announced(orca, mark, "Woooooooooah!", "the final chapter")
            check(words.startswith("notification Morvax's Ambition"), words)
            check("Enjoy tormenting Morvax" in words, f"not the whole text: {words!r}")
            shown = screen_lines(d, window)
            review, everything = review_page(orca, "Woooooooooah!", "found power!")
            print(f"  flat review, {len(review)} lines; the screen shows {shown}")
            check(len(review) == shown, f"{len(review)} review lines for {shown} on the screen:"
                                        f" {review}")
            # Each paragraph starts a line of its own.
            for start in ("He's resistant", "Morvax really"):
                check(any(line.startswith(start) for line in review),
                      f"no line starts with {start!r}: {review}")
            check("Map not selected" in everything, f"no map picture in the review: {everything}")

            print("Quick gain levels (Alt+C, U), the box, Yes:")
            mark = orca.mark()
            orca.type(("Alt_L", "c"), "u")
            box = orca.wait_for(lambda u: u.words == "alert Cheater!", 5, "the box", mark)
            orca.wait_for(lambda u: u.words == "Yes push button.", 5, "its Yes button", mark)
            prompt = [u.words for u in orca.said(mark) if "Are you sure" in u.words]
            check(prompt == ["Are you sure you want to cheat? Fine! spoil the fun!"],
                  f"the prompt as spoken: {prompt}")
            print(f"  the box: {[u.words for u in orca.said(mark) if u.when >= box.when]}")
            mark = orca.mark()
            orca.type("Return")
            announced(orca, mark, "Do this just before you enter a battle", "the levels page")

            print("Chapter 2 from the context menu (Shift+F10, 2), then Orin (Alt+C, A, N):")
            mark = orca.mark()
            orca.type(("Shift_L", "F10"), "2")
            announced(orca, mark, "Get to level 3 or higher", "chapter 2 again")
            mark = orca.mark()
            orca.type(("Alt_L", "c"), "a", "n")
            words = announced(orca, mark, "While the message", "the Orin page")
            check(words.startswith("notification Map"), words)
            shown = screen_lines(d, window)
            review, everything = review_page(orca, "While the message", "the key 1.")
            print(f"  flat review, {len(review)} lines; the screen shows {shown}:")
            for line in review:
                print(f"    {line!r}")
            check(len(review) == shown, f"{len(review)} review lines for {shown} on the screen")
            # The header wraps; each assignment line is a line of its own.
            assignments = [line for line in review if "GAME left paren" in line]
            check(len(assignments) == 8 and all(line.count("GAME") == 1 for line in assignments),
                  f"the eight assignment lines: {assignments}")
            check(shown > 10, f"the magic page shows {shown} lines")
            check("The Cave colon: map of chapter 2" in everything,
                  f"the map that Orin's page keeps is not read: {everything}")

            print("Orin again: nothing changes, nothing is said")
            mark = orca.mark()
            orca.type(("Alt_L", "c"), "a", "n")
            nothing_announced(orca, mark, 2.0, "a notification for an unchanged page")

            d.close_request(window)
            check(app.wait_exit(20) == 0, f"exit status {app.proc.returncode}:\n{app.output()}")
    left = processes_with(f"HOME={home}")
    check(not left, f"processes left behind: {left}")


if __name__ == "__main__":
    sys.exit(main([e2e_orca]))
