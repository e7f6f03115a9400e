#!/usr/bin/python3
"""Runs a test if what it needs is there, and reports a skip if not.

Usage: require.py [NEED...] -- COMMAND [ARG...]

Each NEED is a program (a name looked up on PATH, or an absolute path) or a
Python module, written python:MODULE (python:Xlib.ext.xtest). When one is
missing it prints what, and exits with SKIP (CTest's SKIP_RETURN_CODE for every
test registered through quorvane_add_test); otherwise it replaces itself with
COMMAND. A COMMAND ending in .py runs under this interpreter, so that a module
found here is the one the test imports.

A build chroot holds the build dependencies and little more: there, a test of
the windows or of the package reports that python3-xlib, Xvfb or lintian is
missing instead of failing on it.
"""
import importlib
import os
import shutil
import sys

SKIP = 77


def missing(need):
    """Why need is not met, or None when it is."""
    if need.startswith("python:"):
        module = need[len("python:"):]
        try:
            importlib.import_module(module)
        except ImportError as error:
            return f"the Python module {module} ({error})"
        return None
    if os.path.isabs(need):
        return None if os.access(need, os.X_OK) else f"the program {need}"
    return None if shutil.which(need) else f"the program {need} (not on PATH)"


def main(argv):
    if "--" not in argv or argv.index("--") == len(argv) - 1:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    split = argv.index("--")
    needs, command = argv[:split], argv[split + 1:]
    lacking = [why for why in map(missing, needs) if why]
    if lacking:
        print("SKIP: this test needs " + "; ".join(lacking))
        return SKIP
    if command[0].endswith(".py"):
        command = [sys.executable, "-B"] + command
    sys.stdout.flush()
    os.execvp(command[0], command)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
