"""The guide as a screen reader gets it: the accessibility tree on at-spi's bus,
read with pyatspi, and the change events the program sends.

Use it on a Desktop started with a11y=True. libatspi keeps one connection to one
accessibility bus per process, so a test process reads one desktop only.
"""

import os

from harness import MAIN_TITLE, check, wait_until

# The events a screen reader listens to when a page changes.
NAME_CHANGED = "object:property-change:accessible-name"
TEXT_INSERTED = "object:text-changed:insert"


class Reader:
    def __init__(self, desktop):
        # libatspi finds the accessibility bus through the display and the session bus.
        for key in ("DISPLAY", "DBUS_SESSION_BUS_ADDRESS"):
            os.environ[key] = desktop.env[key]
        import pyatspi
        from gi.repository import GLib

        self.atspi = pyatspi
        self._context = GLib.MainContext.default()
        self.events = []
        # Listening before the program starts: Qt asks which events are wanted as it
        # connects, and sends only those.
        pyatspi.Registry.registerEventListener(self._heard, NAME_CHANGED, TEXT_INSERTED)

    def _heard(self, event):
        # Only what the event carries: its source may be gone by the time it is read.
        self.events.append((event.type, event.source, event.any_data))

    def pump(self):
        """Dispatches the events that have arrived."""
        while self._context.pending():
            self._context.iteration(False)

    def heard(self, kind, source):
        self.pump()
        return [data for (t, s, data) in self.events if t == kind and s == source]

    def application(self, app, timeout=20):
        """The program's application object on the bus, once its main window is there."""
        desktop = self.atspi.Registry.getDesktop(0)

        def find():
            for i in range(desktop.childCount):
                candidate = desktop.getChildAtIndex(i)
                try:
                    if candidate is not None and candidate.get_process_id() == app.pid:
                        if any(w.name == MAIN_TITLE for w in children(candidate)):
                            return candidate
                except Exception:
                    pass  # an application leaving the bus
            return None

        return wait_until(find, timeout, "the program's main window on the accessibility bus")

    def role(self, acc):
        return acc.getRoleName()

    def showing(self, acc):
        return acc.getState().contains(self.atspi.STATE_SHOWING)

    def has_state(self, acc, state):
        return acc.getState().contains(state)

    def text(self, acc):
        """What the text interface reads, or None when the object offers none."""
        if "Text" not in self.atspi.listInterfaces(acc):
            return None
        return acc.queryText().getText(0, -1)

    def extents(self, acc):
        box = acc.queryComponent().getExtents(self.atspi.DESKTOP_COORDS)
        return box.x, box.y, box.width, box.height


def children(acc):
    return [c for c in (acc.getChildAtIndex(i) for i in range(acc.childCount)) if c is not None]


def walk(acc, depth=0):
    """Every object below acc, depth first, with its depth."""
    yield acc, depth
    for child in children(acc):
        yield from walk(child, depth + 1)


def find(acc, predicate):
    found = [a for a, _ in walk(acc) if predicate(a)]
    check(found, "no such object in the accessibility tree")
    return found[0]


class MainWindow:
    """The main window's objects a page change touches, found by their place in the
    tree: the frame holding the map pictures, and the label in the text frame."""

    def __init__(self, reader, application):
        self.reader = reader
        self.frame = find(application, lambda a: a.getRoleName() == "frame"
                          and a.name == MAIN_TITLE)
        panels = [a for a, _ in walk(self.frame) if a.getRoleName() == "panel"]
        check(len(panels) == 3, f"{len(panels)} panels in the main window, not three frames")
        self.map = next(p for p in panels
                        if children(p) and all(c.getRoleName() == "image" for c in children(p)))
        self.pictures = children(self.map)
        text_frames = [p for p in panels
                       if [c.getRoleName() for c in children(p)] == ["label"]]
        check(len(text_frames) == 1, "no text frame holding one label")
        self.label = children(text_frames[0])[0]

    def page(self):
        """(frame caption, page text by name, page text by text interface, shown pictures)"""
        r = self.reader
        return (self.map.name, self.label.name, r.text(self.label),
                [p.name for p in self.pictures if r.showing(p)])

    def menu_item(self, name):
        return find(self.frame, lambda a: a.getRoleName() == "menu item" and a.name == name)

    def dump(self):
        """The tree below the main window as text, one object a line."""
        r = self.reader
        rows = []
        for acc, depth in walk(self.frame):
            states = [s for s, v in (("showing", r.showing(acc)),
                                     ("checked", r.has_state(acc, r.atspi.STATE_CHECKED)),
                                     ("disabled", not r.has_state(acc, r.atspi.STATE_ENABLED)))
                      if v]
            line = f"{'  ' * depth}{acc.getRoleName()} {acc.name!r}"
            if acc.description:
                line += f" description={acc.description!r}"
            if states:
                line += f" [{', '.join(states)}]"
            rows.append(line)
            text = r.text(acc)
            if text is not None:
                rows.append(f"{'  ' * depth}  text: {text!r}")
        return "\n".join(rows)
