#!/usr/bin/env python3
"""The guide installed in a root starts there: its splash, then its main window,
and Ctrl+Q ends it with status 0.

Usage: guide_in_root.py ROOT

Runs on this machine, with /proc, /sys and /dev mounted in ROOT (fresh_root.py
runs it as an mmdebstrap hook). The desktop is the end-to-end harness's (Xvfb
and openbox here); the guide runs under chroot in ROOT, from its installed
path, and reaches the X server through the server's socket. chroot and env
exec it, so the process the harness starts is the guide itself, whose pid its
windows carry.
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop, check, main, wait_for_main, wait_for_splash  # noqa: E402

INSTALLED = "/usr/games/quorvane-guide"


def fresh_root_guide_starts(root):
    check(os.access(os.path.join(root, INSTALLED.lstrip("/")), os.X_OK),
          f"no {INSTALLED} in {root}")
    # The desktop's home and runtime folders are on this machine; the guide gets
    # folders of the same kind in the root.
    runtime = os.path.join(root, "tmp", "runtime")
    os.makedirs(runtime, mode=0o700, exist_ok=True)
    with Desktop(dbus=False) as d:
        app = d.launch(shutil.which("chroot"), args=[
            root, "/usr/bin/env", "HOME=/root", "XDG_RUNTIME_DIR=/tmp/runtime", INSTALLED])
        splash = wait_for_splash(d, app)
        print(f"splash 0x{splash:x} {d.title(splash)!r} {d.geometry(splash)}, pid {app.pid}")
        window = wait_for_main(d, app)
        print(f"main window 0x{window:x} {d.title(window)!r} {d.geometry(window)}, "
              f"WM_CLASS {d.prop(window, 'WM_CLASS')}")
        d.focus(window)
        d.keys("ctrl+q", delay=60)
        status = app.wait_exit(20)
        print(f"Ctrl+Q: exit status {status}")
        check(status == 0, f"exit status {status} after Ctrl+Q:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main([fresh_root_guide_starts]))
