#!/usr/bin/python3
"""A framed window learns its frame before its first map from a window manager
that lists _NET_REQUEST_FRAME_EXTENTS in _NET_SUPPORTED: it asks, waits for the
answer a short while, and is placed by it before anything else runs. One that
does not list the request is not waited for, and one that never answers holds
the start up only that short while.

The window manager here is the test's own (FrameAnswerer): it answers the request
at once, after 50 ms or never, with a frame of 10, 2, 30 and 4 px. The probe
(frame-wait-probe) places a 400x300 window as the guide places its windows and
prints where it went before it handles any event: centred by its frame where it
waited for the answer, by its client area otherwise. Each row prints how long the
placing took.

Usage: e2e_frame_request.py EXECUTABLE PROBE"""

import select
import subprocess
import sys
import threading
import time

from Xlib import X, Xatom
from Xlib import display as xdisplay
from Xlib import error as xerror

from harness import Desktop, check, main

FRAME = (10, 2, 30, 4)  # left, right, top, bottom
CLIENT = (400, 300)
ROWS = [
    # what the window manager does, whether it lists the request, when it answers
    # (seconds; None: never), whether the probe is placed by the frame
    ("answers at once", True, 0, True),
    ("answers after 50 ms", True, 0.05, True),
    ("never answers", True, None, False),
    ("answers at once, the request not listed", False, 0, False),
]


class FrameAnswerer:
    """A window manager as far as the frame goes: a check window that names itself,
    _NET_SUPPORTED with or without _NET_REQUEST_FRAME_EXTENTS, and an answer to
    that request after delay seconds (None: never), _NET_FRAME_EXTENTS set on the
    window asked about. It manages nothing: the probe maps no window."""

    def __init__(self, name, listed, delay):
        self.x = xdisplay.Display(name)
        self.delay = delay
        root = self.x.screen().root
        atom = self.x.intern_atom
        self.request, self.extents = atom("_NET_REQUEST_FRAME_EXTENTS"), atom("_NET_FRAME_EXTENTS")
        own = root.create_window(-10, -10, 1, 1, 0, X.CopyFromParent)
        for window in (own, root):
            window.change_property(atom("_NET_SUPPORTING_WM_CHECK"), Xatom.WINDOW, 32, [own.id])
        supported = [atom("_NET_SUPPORTED"), atom("_NET_SUPPORTING_WM_CHECK"), self.extents]
        root.change_property(atom("_NET_SUPPORTED"), Xatom.ATOM, 32,
                             supported + ([self.request] if listed else []))
        root.change_attributes(event_mask=X.SubstructureNotifyMask)
        self.x.sync()
        self.asked = []  # the windows asked about
        self.done = False
        self.thread = threading.Thread(target=self._run, daemon=True)
        self.thread.start()

    def close(self):
        self.done = True
        self.thread.join(5)
        self.x.close()

    def _run(self):
        due = []  # (when, window) of each answer still to give
        while not self.done:
            now = time.monotonic()
            wait = min([0.1] + [when - now for when, _ in due])
            select.select([self.x.fileno()], [], [], max(0, wait))
            try:
                while self.x.pending_events():
                    e = self.x.next_event()
                    if e.type == X.ClientMessage and e.client_type == self.request:
                        self.asked.append(e.window.id)
                        if self.delay is not None:
                            due.append((time.monotonic() + self.delay, e.window))
                now = time.monotonic()
                for when, window in [d for d in due if d[0] <= now]:
                    window.change_property(self.extents, Xatom.CARDINAL, 32, list(FRAME),
                                           onerror=xerror.CatchError())
                    due.remove((when, window))
                self.x.flush()
            except (xerror.ConnectionClosedError, OSError):
                return


def expected(d, framed):
    """The client area's top-left corner where the outer frame (or, unframed, the
    client area) is centred on the screen."""
    left, right, top, bottom = FRAME if framed else (0, 0, 0, 0)
    width, height = CLIENT[0] + left + right, CLIENT[1] + top + bottom
    return (d.width - width) // 2 + left, (d.height - height) // 2 + top


def e2e_frame_request(_executable, probe):
    for what, listed, delay, framed in ROWS:
        with Desktop(wm=None) as d:
            wm = FrameAnswerer(d.env["DISPLAY"], listed, delay)
            try:
                done = subprocess.run([probe], env=d.env, capture_output=True, text=True,
                                      timeout=30)
            finally:
                wm.close()
            check(done.returncode == 0 and len(done.stdout.split()) == 3,
                  f"{what}: the probe ended with status {done.returncode}:\n"
                  f"{done.stdout}{done.stderr}")
            x, y, took = done.stdout.split()
            print(f"window manager {what}: placed at {x}, {y} in {took} ms", flush=True)
            check(len(wm.asked) == 1, f"{what}: the frame was asked for {len(wm.asked)} times")
            want = expected(d, framed)
            check((int(x), int(y)) == want,
                  f"{what}: the window was placed at {x}, {y}, not at {want}, where its "
                  f"{'outer frame' if framed else 'client area'} is centred")


if __name__ == "__main__":
    sys.exit(main([e2e_frame_request]))
