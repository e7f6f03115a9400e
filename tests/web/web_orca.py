#!/usr/bin/env python3
"""The web edition under Orca in Firefox ESR, as a blind player meets it: the
browser headed on a test desktop (Xvfb, openbox, a session bus and at-spi's
bus), a fresh profile, Orca with its default settings, keyboard only. On load
Orca reads the page from the top, and say all (KP_Add) as the splash goes
reads on from the window to the introduction; a page chosen from the Goto menu (Alt+E, O,
then the item's letter) is spoken once, through the live region; say all
reads the new page: its heading, its map, its text once, from the text on
show and not from the live region's copy or the text's tooltip. What Orca said
is printed.

    web_orca.py SITE
"""

import os
import shutil
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))
import browsers  # noqa: E402
import web_site  # noqa: E402
from harness import Desktop, check, main, skip_row, wait_until  # noqa: E402
from orca_session import Orca  # noqa: E402

# The guide's menu bar as the accessibility tree names it.
MENU_BAR = "Quorvane Strategy Guide"

GOTO = [
    # key in the Goto menu, caption, the map as Orca says its name, first and
    # last words of the page text
    ("2", "The Cave", "The Cave colon: map of chapter 2", "Get to level 3 or higher",
     "one magic spell learned."),
    ("f", "Morvax's Ambition", "Map not selected", "Woooooooooah!", "found power!"),
]


# The start page: caption, map, first and last words of its text.
INTRO = ("Map", "Map not selected", "Hi there, and welcome", "the fun of the game")

# The page text's tooltip, which names nothing that is read.
TOOLTIP = "A Discription of a currently selected map"


def say_all(orca, mark, caption, picture, first, last):
    """Say all, from where the page left the caret: the region's heading, the
    map, then the text on show, once, and not its tooltip."""
    orca.wait_for(lambda u: last in u.words, 20, f"say all to {last!r}", mark)
    orca.quiet(1.5)  # to the end of the page, past anything read after the text
    said = orca.said(mark)
    show("Say all (KP_Add)", said)
    words = [u.words for u in said]
    for wanted in (caption, "heading level 2", picture):
        check(wanted in words, f"say all did not read {wanted!r}: {words}")
    maps = [w for w in words if "map of chapter" in w or "picture of the boss" in w
            or w == "Map not selected"]
    check(maps == [picture], f"say all read the maps {maps}, not only {picture!r}")
    text = [i for i, w in enumerate(words) if first in w]
    check(len(text) == 1, f"say all read the text {len(text)} times: {words}")
    # The text on show: the live region's copy opens with the caption.
    check(all(words[i].strip().startswith(first) for i in text),
          f"say all read a copy of the text, not the text on show: {words}")
    check(words.index(caption) < words.index(picture) < text[0],
          f"say all read the page out of order: {words}")
    check(not any(TOOLTIP in w for w in words), f"say all read the tooltip: {words}")


def firefox_window(d, app):
    found = [w for w in d.client_list() if d.window_pid(w) == app.pid]
    return found[0] if found else None


def shows_menu_bar(atspi):
    """Whether Firefox's accessibility tree holds the guide's menu bar: the
    splash has gone and the guide's window is there."""
    for application in atspi.Registry.getDesktop(0):
        if application is None or "firefox" not in (application.name or "").lower():
            continue
        found = atspi.findDescendant(application, lambda a: a is not None
                                     and a.getRole() == atspi.ROLE_MENU_BAR
                                     and a.name == MENU_BAR)
        if found is not None:
            return True
    return False


def show(title, utterances):
    print(f"{title}:")
    for u in utterances:
        print(f"    {u.words!r}")


def web_orca(site):
    for program in ("orca", "speech-dispatcher", browsers.FIREFOX):
        if not shutil.which(program):
            return skip_row(f"{program} is not installed")
    server = web_site.Server(site)
    try:
        with Desktop(a11y=True) as d:
            for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
                os.environ[key] = d.env[key]
            import pyatspi
            with Orca(d) as orca:
                profile = os.path.join(d.tmp, "firefox")
                os.mkdir(profile)
                browsers.write_firefox_prefs(profile)
                mark = orca.mark()
                app = d.launch(browsers.FIREFOX, name="firefox",
                               args=["--no-remote", "--profile", profile, "--new-window",
                                     server.url],
                               env={"GNOME_ACCESSIBILITY": "1", "MOZ_ENABLE_WAYLAND": None})
                window = wait_until(lambda: firefox_window(d, app), 60, "Firefox's window")
                d.focus(window)

                # On load browse mode reads from the top: the splash's picture.
                orca.wait_for(lambda u: u.words == "Finished loading Quorvane Strategy Guide.",
                              60, "the page loaded", mark)
                orca.wait_for(lambda u: u.words == "Quorvane", 10, "the splash read", mark)
                wait_until(lambda: shows_menu_bar(pyatspi), 20, "the guide's menu bar")
                orca.quiet(1.0)
                said = orca.said(mark)
                show("On load Orca said", said)
                told = [u.words for u in said if INTRO[2] in u.words]
                check(told == [], f"the introduction spoken as the window came: {told}")

                # Say all right after the splash reads the introduction from
                # where the splash was.
                mark = orca.mark()
                orca.type("KP_Add")
                say_all(orca, mark, *INTRO)

                for key, caption, picture, first, last in GOTO:
                    mark = orca.mark()
                    orca.type(("Alt_L", "e"), "o", key)
                    heard = orca.wait_for(lambda u: first in u.words, 10,
                                          f"the page {caption} spoken", mark)
                    orca.quiet(1.5)
                    said = orca.said(mark)
                    show(f"Alt+E, O, {key}", said)
                    check(heard.words.startswith(f"{caption} {first}") and last in heard.words,
                          f"the page as one utterance, its caption first: {heard.words!r}")
                    told = [u.words for u in said if first in u.words]
                    check(len(told) == 1, f"the page {caption} spoken {len(told)} times: {told}")

                    mark = orca.mark()
                    orca.type("KP_Add")
                    say_all(orca, mark, caption, picture, first, last)
    finally:
        server.stop()


if __name__ == "__main__":
    sys.exit(main([web_orca]))
