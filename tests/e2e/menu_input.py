"""Page switches made through a program's real menus, as a person makes them,
with key presses and button clicks sent through the X server's XTEST extension.

Each step waits for the menus it opens or closes to be mapped or unmapped, seen
as structure events on the root window, so the input runs exactly as fast as
the program answers it and no key reaches a menu that is not there yet.
"""

import select
import time

from Xlib import X, XK, display as xdisplay
from Xlib.ext import xtest

from harness import menu_bar_height

# The access keys of the eight Goto pages, in menu order.
GOTO_KEYS = ("i", "1", "2", "3", "b", "4", "5", "f")
# A point of the client area between the map frame and the text frame, in the
# guide and in the bare program of its shape alike: it carries the right-button
# rule and no tooltip.
CLIENT_POINT = (140, 50)


class MenuInput:
    def __init__(self, display_name, timeout=10.0):
        self.x = xdisplay.Display(display_name)
        if not self.x.has_extension("XTEST"):
            raise RuntimeError("the X server has no XTEST extension")
        self.root = self.x.screen().root
        self.root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.timeout = timeout
        self.popups = set()  # mapped override-redirect children of the root: menus
        self._codes = {}

    def close(self):
        self.x.close()

    def _code(self, name):
        if name not in self._codes:
            code = self.x.keysym_to_keycode(XK.string_to_keysym(name))
            if not code:
                raise RuntimeError(f"no key code for {name!r}")
            self._codes[name] = code
        return self._codes[name]

    def _key(self, name, press):
        xtest.fake_input(self.x, X.KeyPress if press else X.KeyRelease, self._code(name))

    def _tap(self, *names):
        """Presses the keys in order and releases them in reverse: ("Alt_L", "e")."""
        for name in names:
            self._key(name, True)
        for name in reversed(names):
            self._key(name, False)
        self.x.flush()

    def _events(self):
        while self.x.pending_events():
            e = self.x.next_event()
            if e.type == X.MapNotify and e.override:
                self.popups.add(e.window.id)
            elif e.type in (X.UnmapNotify, X.DestroyNotify):
                self.popups.discard(e.window.id)

    def _wait(self, predicate, what):
        deadline = time.monotonic() + self.timeout
        self._events()
        while not predicate():
            left = deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError(f"timed out after {self.timeout:.0f} s waiting for {what}")
            select.select([self.x.fileno()], [], [], left)
            self._events()

    def _wait_open(self, count, what):
        self._wait(lambda: len(self.popups) >= count, what)

    def _wait_closed(self, what):
        self._wait(lambda: not self.popups, what)

    def move_pointer(self, x, y):
        xtest.fake_input(self.x, X.MotionNotify, x=x, y=y)
        self.x.sync()

    def through_menu_bar(self, key):
        """Edit, Goto to, then the page's access key."""
        self._tap("Alt_L", "e")
        self._wait_open(1, "the Edit menu")
        self._tap("o")
        self._wait_open(2, "the Goto submenu")
        self._tap(key)
        self._wait_closed(f"the menus to close after {key!r}")

    def through_context_menu(self, key):
        """A right-button click where the pointer is, then the page's access key."""
        xtest.fake_input(self.x, X.ButtonPress, 3)
        xtest.fake_input(self.x, X.ButtonRelease, 3)
        self.x.flush()
        self._wait_open(1, "the context menu")
        self._tap(key)
        self._wait_closed(f"the context menu to close after {key!r}")

    def burst(self, count):
        """count page switches through the menu bar sent at once, without waiting
        for any menu: the program has a backlog of input to work through."""
        for i in range(count):
            self._tap("Alt_L", "e")
            self._tap("o")
            self._tap(GOTO_KEYS[i % len(GOTO_KEYS)])

    def switches(self, count, start=0):
        """count page switches, eight pages through the menu bar, the next eight
        through the context menu, and so on."""
        for i in range(start, start + count):
            key = GOTO_KEYS[i % len(GOTO_KEYS)]
            if (i // len(GOTO_KEYS)) % 2 == 0:
                self.through_menu_bar(key)
            else:
                self.through_context_menu(key)
        return start + count


def menus_on(desktop, window):
    """Focuses the window and returns a MenuInput on its display, with the pointer
    on CLIENT_POINT of the window's client area."""
    desktop.focus(window)
    origin = desktop.geometry(window)
    menus = MenuInput(desktop.env["DISPLAY"])
    try:
        menus.move_pointer(origin.x + CLIENT_POINT[0],
                           origin.y + menu_bar_height(desktop, window) + CLIENT_POINT[1])
    except BaseException:
        menus.close()
        raise
    return menus


def rss_over_switches(desktop, app, window, warm_up, switches):
    """The program's resident set in KiB after warm_up page switches through the
    window's menus, and again after switches more."""
    menus = menus_on(desktop, window)
    try:
        done = menus.switches(warm_up)
        before = rss_kib(app.pid)
        menus.switches(switches, done)
        after = rss_kib(app.pid)
    finally:
        menus.close()
    return before, after


def rss_kib(pid):
    """The process's resident set (VmRSS) in KiB."""
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError(f"no VmRSS for process {pid}")
