#!/usr/bin/env python3
"""The web edition in a real browser, headless: the splash's two seconds with
input ignored, every Goto page by mouse and by keyboard, every cheat with the
warning once, the right-button rule, the Goto menu from the keyboard, Exit,
the pictures' pixels at device pixel ratios 1, 2 and 3 against the art module's
bytes, and a reload with the server gone. No console error and no failed
request along the way.

    web_guide.py ENGINE SITE HOST_BUILD [SCREENSHOT_DIR]
"""

import io
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browsers  # noqa: E402
import pages  # noqa: E402
import web_site  # noqa: E402

from PIL import Image  # noqa: E402

SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "web")
WORKER_IN = os.path.join(SOURCE, "shell", "sw.js.in")
FINISH_SITE = os.path.join(SOURCE, "finish_site.cmake")

STATE = """
const q = (s) => document.querySelector(s);
const bar = q('#menubar');
const checked = (scope) => [...scope.querySelectorAll('[aria-checked="true"]')]
    .map((e) => e.id.replace('item-', '').replace('-context', ''));
const context = q('.menu.context');
return {
  splash: !!q('#FrmIntro'), main: !!q('#FrmMain'), ended: !!q('#ended'),
  caption: q('#caption-Framemap') && q('#caption-Framemap').textContent,
  maps: [...document.querySelectorAll('#Framemap canvas')].filter((c) => !c.hidden).map((c) => c.id),
  text: q('#lbltxt') && q('#lbltxt').textContent,
  checked: bar ? checked(bar) : [], contextChecked: context ? checked(context) : [],
  movies: q('#item-mnuMovies') && q('#item-mnuMovies').getAttribute('aria-disabled'),
  dialog: !!(q('#CheatWarning') && q('#CheatWarning').open),
  contextOpen: !!(context && !context.hidden),
  contextAt: context ? [context.getBoundingClientRect().left, context.getBoundingClientRect().top] : null,
  menusOpen: [...document.querySelectorAll('.menu')].filter((m) => !m.hidden).length,
  focus: document.activeElement ? document.activeElement.id : '',
  announced: q('#announcer') && q('#announcer').textContent,
};
"""


class Run:
    def __init__(self, engine, site, host_build, shots):
        self.engine, self.site, self.shots = engine, site, shots
        self.art = web_site.art_pictures(host_build)
        self.failures = []

    # --- helpers ---------------------------------------------------------
    def check(self, condition, what):
        if not condition:
            self.failures.append(what)
            print(f"FAIL [{self.engine}] {what}", flush=True)
        return condition

    def state(self):
        return self.b.run(STATE)

    def wait_main(self):
        self.b.wait("document.getElementById('FrmMain')", 15, "the main window")

    def choose(self, path):
        """Clicks through the menu bar: each item of PATH in turn."""
        for name in path:
            self.b.wait("(() => { const e = document.getElementById(arguments[0]);"
                        " return e && e.offsetParent !== null; })()", 5, f"{name} shown",
                        "item-" + name)
            self.b.click("#item-" + name)

    def expect_page(self, row, how):
        item, caption, picture, phrase, lines = row
        s = self.state()
        where = f"{item} by {how}"
        self.check(s["caption"] == caption, f"{where}: caption {s['caption']!r}, not {caption!r}")
        self.check(s["maps"] == [picture], f"{where}: pictures on show {s['maps']}, not {picture}")
        self.check(phrase.lower() in (s["text"] or "").lower(), f"{where}: text lacks {phrase!r}")
        self.check(len(s["text"].split("\n")) == lines, f"{where}: {len(s['text'].split(chr(10)))} lines")
        self.check(s["checked"] == [item] and s["contextChecked"] == [item],
                   f"{where}: check marks {s['checked']} / {s['contextChecked']}")
        self.check(s["menusOpen"] == 0, f"{where}: {s['menusOpen']} menus left open")
        return s

    def window_pixels(self, png):
        """The window's device pixels in the screenshot, with a margin round it."""
        dpr = self.b.dpr
        left, top, width, height = self.b.rect("#FrmMain")
        shot = Image.open(io.BytesIO(png)).convert("RGB")
        return shot.crop((round((left - 4) * dpr), round((top - 4) * dpr),
                          round((left + width + 4) * dpr), round((top + height + 4) * dpr))).tobytes()

    def pixels_of(self, png, selector, name, rows=None):
        """Whether the element's pixels in the screenshot are the picture's bytes,
        each picture pixel a block of dpr x dpr device pixels."""
        dpr = self.b.dpr
        left, top, width, height = self.b.rect(selector)
        width_px, height_px, art_rows = self.art[name]
        rows = rows if rows is not None else height_px
        shot = Image.open(io.BytesIO(png)).convert("RGB")
        x0, y0 = round(left * dpr), round(top * dpr)
        crop = shot.crop((x0, y0, x0 + width_px * dpr, y0 + rows * dpr))
        expected = Image.frombytes("RGB", (width_px, rows), b"".join(art_rows[:rows]))
        if dpr != 1:
            expected = expected.resize((width_px * dpr, rows * dpr), Image.NEAREST)
        same = crop.tobytes() == expected.tobytes()
        if not same and self.shots:
            crop.save(os.path.join(self.shots, f"{self.engine}-dpr{dpr}-{name}-got.png"))
        return self.check(same, f"dpr {dpr}: {selector} is not the picture {name} pixel for pixel"
                                f" (at {left},{top})")

    # --- the splash ------------------------------------------------------
    def splash(self):
        b = self.b
        b.get(self.server.url)
        seen = b.wait("document.getElementById('FrmIntro') && performance.now()", 10, "the splash")
        png = b.settled_screenshot()
        s = self.state()
        self.check(not s["main"], "the main window is there with the splash")
        w, h = b.rect("#FrmIntro")[2:]
        self.check((w, h) == (188, 237), f"splash is {w}x{h}, not 188x237")
        self.check(tuple(b.rect("#Image1")[2:]) == (188, 239), "splash picture is not 188x239")
        self.pixels_of(png, "#Image1", "splash", rows=237)
        if self.shots:
            with open(os.path.join(self.shots, f"{self.engine}-dpr{b.dpr}-splash.png"), "wb") as out:
                out.write(png)
        # Input over the splash does nothing.
        for what, act in (("a click", lambda: b.click("#FrmIntro")),
                          ("a right-button click", lambda: b.click("#FrmIntro", button=2)),
                          ("keys", lambda: b.keys("Enter", "Escape", "F10", "Shift+F10", "Space"))):
            act()
            s = self.state()
            if not self.check(s["splash"] and not s["main"] and s["menusOpen"] == 0,
                              f"{what} over the splash changed something"):
                break
        shown = b.wait("document.getElementById('FrmMain') && performance.now()", 10, "main window")
        self.check(not self.state()["splash"], "the splash is still there with the main window")
        # The splash counts its 2000 ms from its creation, which comes after the
        # navigation's start and before it was first seen.
        print(f"[{self.engine}] splash seen at {seen:.0f} ms, main window at {shown:.0f} ms "
              f"({shown - seen:.0f} ms later)", flush=True)
        self.check(shown >= 2000, f"main window after {shown:.0f} ms, before 2000 ms")
        self.check(shown - seen <= 2000 + 600, f"main window {shown - seen:.0f} ms after the splash")

    # --- the start page and the pictures --------------------------------
    def start_page(self):
        s = self.expect_page(pages.GOTO[0], "start")
        self.check(s["movies"] is None, "movies item disabled at start")
        # The window holds the focus from the splash's end (a reader's place),
        # with no sign of it on the screen: the window looks the same without.
        self.check(s["focus"] == "FrmMain", f"focus after the splash: {s['focus']!r}")
        png = self.b.settled_screenshot()
        self.b.run("document.activeElement.blur();")
        unfocused = self.b.settled_screenshot()
        self.b.run("document.getElementById('FrmMain').focus();")
        self.check(self.window_pixels(png) == self.window_pixels(unfocused),
                   "the window's focus shows on the screen")
        for control in ("PicBlank", "PicShop", "PicTresure", "PicEnterance", "PicExit"):
            self.pixels_of(png, "#" + control, pages.ART[control])
        if self.shots:
            with open(os.path.join(self.shots, f"{self.engine}-dpr{self.b.dpr}-main.png"), "wb") as out:
                out.write(png)

    def goto_by_mouse(self, pixels=True):
        for row in pages.GOTO:
            self.choose(["mnuEdit", "mnuGoto", row[0]])
            self.expect_page(row, "mouse")
            if pixels:
                png = self.b.settled_screenshot()
                self.pixels_of(png, "#" + row[2], pages.ART[row[2]])
                if self.shots and row[0] == "mnuChap2":
                    with open(os.path.join(self.shots,
                                           f"{self.engine}-dpr{self.b.dpr}-chapter-2.png"), "wb") as out:
                        out.write(png)

    def goto_by_keyboard(self):
        b = self.b
        for index, row in enumerate(pages.GOTO):
            # F10 to the bar, Right to Edit, Down into it (Goto to), Right into
            # the Goto menu (its first item), Down to the page, Enter.
            b.keys("F10", "ArrowRight", "ArrowDown", "ArrowRight", *["ArrowDown"] * index, "Enter")
            self.expect_page(row, "keyboard")
        # The access keys: F10, E, O, 2; and Alt+E, O, I.
        b.keys("F10", "e", "o", "2")
        self.expect_page(pages.GOTO[2], "access keys")
        b.keys("Alt+e", "o", "i")
        self.expect_page(pages.GOTO[0], "Alt and access keys")
        for chord, first in (("Alt+f", "item-mnuExit"), ("Alt+c", "item-mnuLevel")):
            b.keys(chord)
            s = self.state()
            self.check(s["focus"] == first and s["menusOpen"] == 1, f"{chord}: focus {s['focus']}")
            b.keys("Escape", "Escape")
        # Up opens a menu at its last item; Escape closes a level at a time;
        # Left and Right wrap around the bar.
        b.keys("F10", "ArrowLeft")
        self.check(self.state()["focus"] == "item-mnuCheat", "Left from File is not Cheats")
        b.keys("ArrowRight", "ArrowRight", "ArrowUp")
        self.check(self.state()["focus"] == "item-mnuGoto", "Up on Edit does not focus its last item")
        b.keys("ArrowRight", "End", "Escape")
        s = self.state()
        self.check(s["focus"] == "item-mnuGoto" and s["menusOpen"] == 1, f"Escape in Goto: {s}")
        b.keys("Escape", "Escape")
        self.check(self.state()["menusOpen"] == 0, "Escape does not close the menus")

    # --- the right button -----------------------------------------------
    def right_button(self):
        b = self.b
        # (selector, x, y inside it or None for the middle, whether the menu opens)
        surfaces = [
            ("#client", 2, 2, True), ("#Framemap", 3, 60, True), ("#Frame1", 3, 100, True),
            ("#lbltxt", None, None, True), ("#Label2", None, None, True),
            ("#PicBlank", None, None, True), ("#FrameDis", 5, 200, False),
            ("#PicShop", None, None, False), ("#PicExit", None, None, False),
            ("#menubar", 300, 5, False),
        ]
        for selector, dx, dy, opens in surfaces:
            x, y = b.click(selector, button=2, dx=dx, dy=dy)
            s = self.state()
            self.check(s["contextOpen"] == opens,
                       f"right release over {selector}: menu {'not ' if opens else ''}opened")
            if opens and s["contextOpen"]:
                at = s["contextAt"]
                self.check(abs(at[0] - int(x)) <= 1 and abs(at[1] - int(y)) <= 1,
                           f"context menu at {at}, pointer at {x},{y}")
            b.keys("Escape")
        for button in (0, 1):
            b.click("#lbltxt", button=button)
            self.check(not self.state()["contextOpen"], f"button {button} opened the menu")
        # A choice from it, then the boss picture carries no rule.
        b.click("#lbltxt", button=2)
        b.click("#item-mnuChap3Boss-context")
        self.expect_page(pages.GOTO[4], "context menu")
        b.click("#PicBoss1", button=2)
        self.check(not self.state()["contextOpen"], "right release over the boss opened the menu")
        # From the keyboard: Shift+F10, at the page text, its first item focused.
        b.keys("Shift+F10")
        s = self.state()
        text_at = b.rect("#lbltxt")[:2]
        self.check(s["contextOpen"] and s["focus"] == "item-mnuIntro-context",
                   f"Shift+F10: menu open {s['contextOpen']}, focus {s['focus']}")
        self.check(s["contextAt"] and abs(s["contextAt"][0] - text_at[0]) <= 1,
                   "Shift+F10's menu is not at the page text")
        b.keys("ArrowDown", "ArrowDown", "Enter")
        self.expect_page(pages.GOTO[2], "Shift+F10")
        if self.engine == "webkit":  # only real input has the Menu key
            b.x_key("Menu")
            s = self.state()
            self.check(s["contextOpen"] and s["focus"] == "item-mnuIntro-context",
                       f"Menu key: menu open {s['contextOpen']}, focus {s['focus']}")
            b.keys("Escape")

    # --- the cheats ------------------------------------------------------
    def cheats(self):
        b = self.b
        # The first cheat of the run asks; No leaves the page as it was.
        before = self.state()
        self.choose(pages.CHEATS[1][1])
        s = self.state()
        self.check(s["dialog"] and s["focus"] == "warning-yes", f"warning: open {s['dialog']}, focus {s['focus']}")
        b.click("#warning-no")
        after = self.state()
        for key in ("caption", "maps", "text", "checked"):
            self.check(after[key] == before[key], f"No changed the {key}")
        # No box again in the run; every cheat in turn, from chapter 2.
        for item, path, phrase, lines, cheat_page in pages.CHEATS:
            self.choose(["mnuEdit", "mnuGoto", "mnuChap2"])
            self.choose(path)
            s = self.state()
            self.check(not s["dialog"], f"{item}: a second warning")
            self.check(s["caption"] == "Map" and s["checked"] == [] and s["contextChecked"] == [],
                       f"{item}: caption {s['caption']!r}, checks {s['checked']}")
            self.check(s["maps"] == (["PicBlank"] if cheat_page else ["PicChap2"]),
                       f"{item}: pictures {s['maps']}")
            self.check(phrase in s["text"] and len(s["text"].split("\n")) == lines,
                       f"{item}: page text {s['text'][:60]!r}")
        self.check(self.state()["movies"] == "true", "movies item still enabled")
        before = self.state()
        self.choose(["mnuEdit", "mnuGoto", "mnuChap1"])
        self.choose(["mnuCheat", "mnuMovies"])
        self.check(self.state()["caption"] == "Forest Frontier", "the disabled movies item still acts")
        b.keys("Escape", "Escape")
        # A new run asks again; Enter takes the default, Yes.
        b.get(self.server.url)
        self.wait_main()
        self.choose(pages.CHEATS[5][1])
        self.check(self.state()["dialog"], "a new run does not warn")
        b.keys("Enter")
        s = self.state()
        self.check(not s["dialog"] and s["movies"] == "true" and pages.CHEATS[5][2] in s["text"],
                   f"Yes by Enter: {s['text'][:50]!r}")
        self.choose(pages.CHEATS[0][1])
        self.check(not self.state()["dialog"] and "1->GAME(9)" in self.state()["text"],
                   "after Yes a cheat asks again")

    # --- Exit ------------------------------------------------------------
    def exit(self):
        b = self.b
        self.choose(["mnuFile", "mnuExit"])
        s = self.state()
        self.check(s["ended"] and not s["main"], "File > Exit did not end the guide")
        b.click("#ended a")
        self.wait_main()
        # By the keyboard: F10, Enter opens File, X.
        b.keys("F10", "Enter", "x")
        self.check(self.state()["ended"], "F10, Enter, X did not end the guide")
        if self.engine == "chromium":  # the others quit the browser on Ctrl+Q
            b.get(self.server.url)
            self.wait_main()
            b.keys("Control+q")
            self.check(self.state()["ended"], "Ctrl+Q did not end the guide")

    # --- offline ---------------------------------------------------------
    def offline(self):
        b = self.b
        b.get(self.server.url)
        self.wait_main()
        b.wait("navigator.serviceWorker && navigator.serviceWorker.controller", 15, "the worker")
        self.check_clean()
        self.server.stop()
        b.get(self.server.url)
        self.wait_main()
        self.goto_by_mouse(pixels=False)
        names = b.run("return caches.keys();")
        self.check(len(names) == 1, f"caches: {names}")
        self.new_release(names[0])

    def new_release(self, old_cache):
        """A new release on the same address: its worker takes over and the old
        release's cache goes."""
        b = self.b
        folder = tempfile.mkdtemp(prefix="quorvane-web-release-")
        try:
            site = os.path.join(folder, "site")
            shutil.copytree(self.site, site)
            with open(os.path.join(site, "style.css"), "a") as css:
                css.write("/* the next release */\n")
            subprocess.run(["cmake", f"-DSITE={site}", "-DVERSION=next", f"-DWORKER_IN={WORKER_IN}",
                            "-DEPOCH=0", f"-DARCHIVE={folder}/next.tar.xz", "-DROOT=next",
                            "-P", FINISH_SITE], check=True, stdout=subprocess.DEVNULL)
            port = int(self.server.url.rsplit(":", 1)[1].strip("/"))
            self.server = web_site.Server(site, port)
            b.get(self.server.url)
            self.wait_main()
            names = b.wait("caches.keys().then((k) => k.length === 1 && k[0] !== arguments[0] && k)",
                           15, "the new release's cache alone", old_cache)
            self.check(names[0].startswith("quorvane-guide-next-"), f"caches after the release: {names}")
            b.get(self.server.url)
            self.wait_main()
            css = b.run("return fetch('style.css').then((r) => r.text());")
            self.check("the next release" in css, "the new release's files are not the ones served")
            self.check_clean()
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def check_clean(self):
        errors = self.b.console_errors()
        self.check(not errors, f"console errors: {errors}")
        failed = self.server.failed()
        self.check(not failed, f"failed requests: {failed}")

    def main(self):
        self.server = web_site.Server(self.site)
        self.b = browsers.start(self.engine, 1)
        try:
            self.splash()
            self.start_page()
            self.goto_by_mouse()
            self.goto_by_keyboard()
            self.right_button()
            self.cheats()
            self.exit()
            self.offline()
        finally:
            self.b.quit()
            try:
                self.server.stop()
            except OSError:
                pass
        # The pictures at device pixel ratios of 2 and 3.
        for dpr in (2, 3):
            self.server = web_site.Server(self.site)
            self.b = browsers.start(self.engine, dpr)
            try:
                self.check(self.b.run("return devicePixelRatio;") == dpr,
                           f"the browser's device pixel ratio is not {dpr}")
                self.splash()
                self.start_page()
                self.goto_by_mouse()
                self.check_clean()
            finally:
                self.b.quit()
                self.server.stop()
        print(f"[{self.engine}] {len(self.failures)} failures", flush=True)
        return 1 if self.failures else 0


if __name__ == "__main__":
    if not os.path.exists(os.path.join(sys.argv[2], "index.html")):
        print("skip: the web edition is not built (web_build)")
        sys.exit(77)
    engine, site, host = sys.argv[1:4]
    shots = sys.argv[4] if len(sys.argv) > 4 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
    sys.exit(Run(engine, site, host, shots).main())
