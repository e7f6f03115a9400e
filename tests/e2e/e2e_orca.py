#!/usr/bin/python3
"""The guide under a real screen reader: Orca with its default settings, as a
blind player meets it, keyboard only, under openbox, speaking through a
synthesizer that takes espeak-ng's time. The introduction follows the window's
name at start; each new page is heard at once after the key, its caption
first, then each of its lines as an utterance of its own; say all reads the
page from its caption a line at a time, Where am I names it and where it
stands, F5 reads it again; flat review reads the page text in the lines the
screen shows; the warning box is spoken as it opens; nothing is said twice,
and nothing when a choice or a menu changes nothing. What Orca said is printed,
with the delay from the key to the page's first words, to be read beside the
screen."""

import re
import shutil
import sys
import time

from Xlib import X

from harness import (Desktop, Failure, check, main, menu_bar_height, processes_with, skip_row,
                     wait_for_main)
from orca_session import Orca, espeak_time

# Where the page text lies in the client area, and the height of its lines:
# the window's 8-point interface font.
TEXT_AREA = (160, 16, 217, 249)
LINE_PITCH = 13
# What flat review reads of the legend, which stands beside the lower text
# lines: on one review line with them, or on a line of its own between them.
LEGEND = ("Shop marker Shops", "Treasure marker Treasure", "Entrance marker Enterance",
          "Exit marker Exit")
# Within this long of the last key, a page's first words must be heard.
SPOKEN_WITHIN = 0.5
# The menu item a choosing key lands on may be spoken as Orca takes it in, just
# before the page: the page cuts it so soon that its state, its last word, is
# never heard.
ITEM_HEARD_AT_MOST = 0.3
# The test's synthesizer speaks within this share of espeak-ng's own time.
RATE_MATCH = 0.05
# What the window says of itself as it becomes active, and its help.
WINDOW_NAME = "Quorvane Strategy Guide frame."
HELP = "F5 reads the page again."
# Each page as the screen reader tells it: its caption, where it stands, and
# the first words of each of its lines.
INTRO = ("Map", "Goto to, page 1 of 8", ["Hi there, and welcome"])
CHAPTER_2 = ("The Cave", "Goto to, page 3 of 8", ["Get to level 3 or higher"])
CHAPTER_4 = ("Into Kethmoor", "Goto to, page 6 of 8", ["You've made it to Kethmoor"])
FINAL = ("Morvax's Ambition", "Goto to, page 8 of 8",
         ["Woooooooooah!", "He's resistant", "Morvax really"])
LEVELS = ("Map", "Cheats, Quick gain levels", ["Do this just before you enter a battle"])
ORIN = ("Map", "Cheats, Orin", ["While the message"] + [f"{n}->GAME({g})" for n, g in (
    (1, 17), (1, 19), (1, 21), (1, 23), (10, 18), (20, 20), (30, 22), (40, 24))]
        + ["Notice that the"])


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


def words(text):
    """The words of a text, as the synthesizer gets them, without the names of
    its signs: letters and digits, lower case."""
    return re.findall(r"[a-z0-9']+", text.lower())


def says(utterance, line):
    """Whether the utterance is the line: its words in order at its start,
    with any sign names between them."""
    heard, wanted = words(utterance.words), words(line)
    at = 0
    for word in heard:
        if at < len(wanted) and word == wanted[at]:
            at += 1
    return bool(wanted) and at == len(wanted) and heard[:1] == wanted[:1]


# The keys the test types, as Orca names them when it echoes them.
KEY_ECHOES = {"left alt", "left shift", "left control", "e", "o", "2", "4", "f", "c", "u", "a", "n",
              "return", "f5", "f10", "escape", "plus", "enter", "insert", "home", "page up"}


def is_key_echo(utterance):
    """Orca's echo of a key: the key's name, as it says it on the press."""
    return utterance.words.strip().lower() in KEY_ECHOES


def spoken(orca, since):
    return [u for u in orca.said(since) if not is_key_echo(u)]


def heard_for(utterances, utterance):
    """How long an utterance was heard: to its end, or to the start of the one
    that cut it."""
    if utterance.end is not None:
        return utterance.end - utterance.when
    following = [u.when for u in utterances if u.when > utterance.when]
    return (min(following) if following else time.time()) - utterance.when


def cut_at_once(utterances, utterance):
    return utterance.cut and heard_for(utterances, utterance) <= ITEM_HEARD_AT_MOST


def page_told(orca, since, page, what, after_key=True, window_first=False):
    """The page told: its caption first, heard within SPOKEN_WITHIN of the last
    key, with nothing but the key's echo before it (and the window's name and
    help, cut short, as a window becomes active again with window_first); then
    where it stands; then each line, an utterance of its own, spoken whole.
    Returns the utterances."""
    caption, where, lines = page
    window = (WINDOW_NAME, HELP) if window_first else ()
    first = orca.wait_for(lambda u: not is_key_echo(u) and u.words not in window, 10,
                          f"{what}: the caption", since)
    said = orca.said(since)
    before = [u for u in spoken(orca, since) if u.when < first.when]
    print(f"    before it: {[(u.words, 'cut' if u.cut else 'whole') for u in before]}")
    check(all((u.words in window and u.cut) or cut_at_once(said, u) for u in before),
          f"{what}: said before it {before}")
    if after_key:
        delay = first.when - orca.key_time
        print(f"  {what}: {delay:.2f} s after the key, {first.words!r}")
        check(delay <= SPOKEN_WITHIN, f"{what} came {delay:.2f} s after the key")
    check(words(first.words) == words(caption), f"{what}: first {first.words!r}, not {caption!r}")
    orca.wait_for(lambda u: says(u, lines[-1]), 60, f"{what}: its last line", since)
    told = spoken(orca, since)
    told = told[next(i for i, u in enumerate(told) if u.when == first.when):]
    told = told[:next(i for i, u in enumerate(told) if says(u, lines[-1])) + 1]
    print(f"    then {[u.words for u in told[1:]]}")
    check(says(told[1], where), f"{what}: {told[1].words!r}, not where it stands ({where!r})")
    body = told[2:]
    check(len(body) == len(lines) and all(says(u, line) for u, line in zip(body, lines)),
          f"{what}: the lines as heard {[u.words for u in body]}, as shown {lines}")
    check(not any(u.cut for u in told[:-1]), f"{what}: cut short: {[u for u in told if u.cut]}")
    return told


def hush(orca):
    """Stops the speech as a player does, with a modifier key, and waits for silence."""
    orca.type("Control_L")
    orca.quiet(0.5)


def said_once(orca, since, what):
    """Nothing since the mark said twice."""
    said = [u.words for u in spoken(orca, since)]
    twice = {w for w in said if said.count(w) > 1}
    check(not twice, f"{what}: said twice {twice} in {said}")


def review_page(orca, first_words, last_words):
    """Flat review from the top of the window, line by line, until the line with
    last_words. Returns what it read of the page text, from the line with
    first_words on, and every review line it read on the way."""
    hush(orca)
    since = orca.mark()
    orca.type(("KP_Insert", "KP_Home"))  # to the top of the window
    orca.settled(0.5)
    lines, everything = [], []
    for _ in range(40):
        mark = orca.mark()
        orca.type("KP_Page_Up")  # the next line
        orca.wait_for(lambda u: True, 5, f"the review line after {lines[-1:]}", mark)
        # Each line is heard as it starts; the next key cuts it short.
        orca.settled(0.3)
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
    time.sleep(duration)  # the time in which the page would have come
    said = spoken(orca, since)
    check(not said, f"{what}: {said}")


def e2e_orca(executable):
    if not shutil.which("orca") or not shutil.which("speech-dispatcher"):
        return skip_row("orca or speech-dispatcher is not installed")
    if not shutil.which("espeak-ng"):
        return skip_row("espeak-ng is not installed")
    with Desktop(a11y=True) as d:
        home = d.home
        with Orca(d, timed=True) as orca:
            mark = orca.mark()
            app = d.launch(executable)
            window = wait_for_main(d, app)
            d.focus(window)

            print("At start: the window's name, then the introduction, once")
            name = orca.wait_for(lambda u: u.words == WINDOW_NAME, 20, "the window's name", mark)
            # Its description follows: the help.
            after = next(i for i, u in enumerate(orca.said()) if u.when == name.when) + 1
            help_ = orca.wait_for(lambda u: True, 10, "the window's help", after)
            check(help_.words == HELP, f"after the window's name: {help_.words!r}")
            page_told(orca, after + 1, INTRO, "the introduction", after_key=False)
            hush(orca)
            # Read again once all is said: each utterance with its end.
            help_, *told = orca.said(after)
            check(help_.end is not None and told[0].when >= help_.end,
                  "the introduction cut the window's name and help")
            print(f"  {told[0].when - help_.end:.2f} s after the window's name and help")
            check(told[0].when - help_.end <= SPOKEN_WITHIN, "the introduction waited")
            said_once(orca, mark, "at start")
            # The synthesizer took espeak-ng's time for where the page stands.
            real = espeak_time(told[1].words, d.tmp)
            took = told[1].end - told[1].when
            print(f"  {told[1].words!r} in {took:.2f} s, espeak-ng {real:.2f} s")
            check(abs(took / real - 1) <= RATE_MATCH,
                  f"{took:.2f} s against espeak-ng's {real:.2f} s")

            print("Chapter 2, from the menu bar (Alt+E, O, 2):")
            mark = orca.mark()
            orca.type(("Alt_L", "e"), "o", "2")
            page_told(orca, mark, CHAPTER_2, "chapter 2")
            hush(orca)
            said = orca.said(mark)
            check(not [u for u in said if "checked" in u.words and not cut_at_once(said, u)],
                  f"the item's state was spoken: {said}")
            said_once(orca, mark, "chapter 2")

            print("Say all (KP_Add): the caption, then each line")
            mark = orca.mark()
            orca.type("KP_Add")
            orca.wait_for(lambda u: "magic spell learned." in u.words, 60, "the page's end", mark)
            read = [u.words.strip() for u in spoken(orca, mark)]
            print(f"  {read}")
            check(read[:1] == ["The Cave"] and says(spoken(orca, mark)[1], "Get to level 3"),
                  f"say all read {read}")
            orca.quiet(0.5, timeout=60)

            print("Where am I (KP_Enter): the caption and where it stands")
            mark = orca.mark()
            orca.type("KP_Enter")
            where = orca.wait_for(lambda u: not is_key_echo(u), 10, "Where am I", mark)
            print(f"  {where.words!r}")
            check(words(where.words) == words(f"{CHAPTER_2[0]} {CHAPTER_2[1]}"),
                  f"Where am I: {where.words!r}")
            hush(orca)

            print("The page again (F5):")
            mark = orca.mark()
            orca.type("F5")
            first = orca.wait_for(lambda u: not is_key_echo(u), 10, "the page again", mark)
            print(f"  {first.when - orca.key_time:.2f} s after the key: {first.words!r}")
            check(words(first.words) == words("The Cave"), f"again: {first.words!r}")
            check(first.when - orca.key_time <= SPOKEN_WITHIN, "the page again came late")
            orca.wait_for(lambda u: says(u, CHAPTER_2[2][-1]), 20, "the page's text again", mark)
            hush(orca)

            print("The Edit menu opened and closed: nothing changes, nothing is read")
            orca.type(("Alt_L", "e"))
            orca.quiet(0.5, timeout=30)
            mark = orca.mark()
            orca.type("Escape", "Escape")
            nothing_announced(orca, mark, 2.0, "said on a menu's close")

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

            print("Chapter 4 (Alt+E, O, 4), heard to its end: each utterance once")
            mark = orca.mark()
            orca.type(("Alt_L", "e"), "o", "4")
            page_told(orca, mark, CHAPTER_4, "chapter 4")
            orca.quiet(1.0, timeout=30)
            said_once(orca, mark, "chapter 4")

            print("The final chapter (Alt+E, O, F): three paragraphs, three lines")
            mark = orca.mark()
            orca.type(("Alt_L", "e"), "o", "f")
            page_told(orca, mark, FINAL, "the final chapter")
            hush(orca)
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
            orca.wait_for(lambda u: u.words == "Yes push button.", 10, "its Yes button", mark)
            prompt = [u.words for u in orca.said(mark) if "Are you sure" in u.words]
            check(prompt == ["Are you sure you want to cheat? Fine! spoil the fun!"],
                  f"the prompt as spoken: {prompt}")
            print(f"  the box: {[u.words for u in orca.said(mark) if u.when >= box.when]}")
            mark = orca.mark()
            orca.type("Return")
            page_told(orca, mark, LEVELS, "the levels page", window_first=True)
            hush(orca)

            print("Chapter 2 from the context menu (Shift+F10, 2), then Orin (Alt+C, A, N):")
            mark = orca.mark()
            orca.type(("Shift_L", "F10"), "2")
            page_told(orca, mark, CHAPTER_2, "chapter 2, context menu")
            hush(orca)
            mark = orca.mark()
            orca.type(("Alt_L", "c"), "a", "n")
            page_told(orca, mark, ORIN, "the Orin page")
            hush(orca)
            said_once(orca, mark, "the Orin page")

            print("Say all on Orin's page: each line of the list on its own")
            mark = orca.mark()
            orca.type("KP_Add")
            orca.wait_for(lambda u: says(u, ORIN[2][-2]), 90, "the list's last line", mark)
            read = spoken(orca, mark)
            print(f"  {[u.words for u in read]}")
            for line in ORIN[2][1:-1]:
                check(sum(says(u, line) for u in read) == 1, f"say all: {line!r} in {read}")
            hush(orca)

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
            nothing_announced(orca, mark, 2.0, "said for an unchanged page")

            d.close_request(window)
            check(app.wait_exit(20) == 0, f"exit status {app.proc.returncode}:\n{app.output()}")
    left = processes_with(f"HOME={home}")
    check(not left, f"processes left behind: {left}")


if __name__ == "__main__":
    sys.exit(main([e2e_orca]))
