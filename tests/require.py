#!/usr/bin/python3
"""Runs a test if what it needs is there, and reports a skip if not.

Usage: require.py [--skip-by-design REASON] [NEED...] -- COMMAND [ARG...]

Each NEED is a program (a name looked up on PATH), an absolute path that must
exist, or a Python module, written python:MODULE (python:Xlib.ext.xtest).
When one is missing it prints what, and exits with SKIP (CTest's
SKIP_RETURN_CODE for every test registered through quorvane_add_test);
otherwise it replaces itself with COMMAND. A COMMAND ending in .py runs under
this interpreter, so that a module found here is the one the test imports.

A build chroot holds the build dependencies and little more: there, a test of
the windows or of the package reports that python3-xlib, Xvfb or lintian is
missing instead of failing on it. The project's own runs (scripts/test.sh) set
QUORVANE_REQUIRE_ALL=1: there every list in scripts/packages/ is installed, and
a missing need, or a row of a test that cannot run (skip_row), fails instead.

--skip-by-design REASON: a test that says nothing in this build (the
sanitizer build's valgrind run, for one; tests/CMakeLists.txt lists them all).
It reports a skip with REASON, with QUORVANE_REQUIRE_ALL set or not.

Test scripts import skip_row from here (tests/e2e/harness.py passes it on).
"""
import importlib
import os
import shutil
import sys

SKIP = 77
STRICT = "QUORVANE_REQUIRE_ALL"


class Unmet(AssertionError):
    """A row that cannot run here, where every need must be met."""


def strict():
    """True where a skip is a failure: QUORVANE_REQUIRE_ALL set and not 0."""
    return os.environ.get(STRICT, "") not in ("", "0")


def skip_row(reason):
    """What a test row returns when this machine cannot run it: SKIP, with the
    reason printed. Where QUORVANE_REQUIRE_ALL is set it raises Unmet instead,
    and the row fails."""
    if strict():
        raise Unmet(f"cannot run here ({STRICT} is set, so this is a failure): {reason}")
    print(f"skipped: {reason}", flush=True)
    return SKIP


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
        return None if os.path.exists(need) else f"the file {need}"
    return None if shutil.which(need) else f"the program {need} (not on PATH)"


def main(argv):
    by_design = None
    if argv[:1] == ["--skip-by-design"] and len(argv) > 1:
        by_design, argv = argv[1], argv[2:]
    if "--" not in argv or argv.index("--") == len(argv) - 1:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    split = argv.index("--")
    needs, command = argv[:split], argv[split + 1:]
    lacking = [why for why in map(missing, needs) if why]
    if by_design is not None:
        print(f"SKIP by design: {by_design}")
        if lacking:
            print("(it would also need " + "; ".join(lacking) + ")")
        return SKIP
    if lacking:
        if strict():
            print(f"FAIL: this test needs {'; '.join(lacking)} ({STRICT} is set: every list "
                  f"in scripts/packages/ must be installed, and a missing need is a failure)")
            return 1
        print("SKIP: this test needs " + "; ".join(lacking))
        return SKIP
    if command[0].endswith(".py"):
        command = [sys.executable, "-B"] + command
    sys.stdout.flush()
    os.execvp(command[0], command)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
