#!/usr/bin/env python3
"""In a build chroot without python3-xlib and pyatspi, the tests that need them
report skips, not failures.

Usage: skips_without_modules.py BUILD_DIR

Runs CTest on the build tree's end-to-end tests (label e2e) with both modules
hidden: a folder first on PYTHONPATH holds an Xlib and a pyatspi package whose
import fails as a missing module's does. CTest runs from a copy of the tree's
test lists in a scratch folder, so that its logs go there and not over those
of the run this test is part of. Every test must report a skip that names the
missing module, and CTest must pass: QUORVANE_REQUIRE_ALL is unset for it, as
in a distribution's chroot. Then the same run with QUORVANE_REQUIRE_ALL=1, as
scripts/test.sh runs the tests: every test fails, naming the module, but those
skipped by design. The checks that CTest adds before them as their fixtures
(the interface font's) need no such module: they must pass both times.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from require import STRICT  # noqa: E402

HIDDEN = ("Xlib", "pyatspi")


def hide_modules(folder):
    for module in HIDDEN:
        os.makedirs(os.path.join(folder, module))
        with open(os.path.join(folder, module, "__init__.py"), "w") as f:
            f.write(f"raise ModuleNotFoundError(\"No module named '{module}'\", name='{module}')\n")


def copy_test_lists(build, scratch):
    """The CTestTestfile.cmake of every folder of the build tree, in the same places."""
    for folder, dirs, files in os.walk(build):
        dirs[:] = [d for d in dirs if d not in ("Testing", "CMakeFiles", "_CPack_Packages")]
        if "CTestTestfile.cmake" in files:
            target = os.path.join(scratch, os.path.relpath(folder, build))
            os.makedirs(target, exist_ok=True)
            shutil.copy(os.path.join(folder, "CTestTestfile.cmake"), target)


def run_ctest(tree, env):
    """CTest on the e2e tests of tree: (name, status, output lines) of each, and
    CTest's exit status and summary."""
    result = subprocess.run(["ctest", "--test-dir", tree, "-L", "e2e", "--output-on-failure",
                             "--parallel", str(os.cpu_count() or 1), "--timeout", "120", "-V"],
                            env=env, capture_output=True, text=True, timeout=600)
    out = result.stdout
    print("\n".join(line for line in out.splitlines()
                    if re.search(r"Test +#\d+:|tests passed|did not run|Skipped\)", line)))
    # -V prints each test's output prefixed by its number.
    ran = [(name, status, [line for line in out.splitlines() if line.startswith(f"{number}: ")])
           for number, name, status in
           re.findall(r"Test +#(\d+): (\S+) \.+ *(?:\*\*\*)?(\w+)", out)]
    summary = out[out.rfind("tests passed"):] if "tests passed" in out else \
        out[-3000:] + result.stderr
    return ran, result.returncode, summary


def labelled_e2e(tree):
    """The names of the tests labelled e2e in the tree's test lists."""
    listing = subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True, timeout=60)
    return {test["name"] for test in json.loads(listing.stdout)["tests"]
            if any(p["name"] == "LABELS" and "e2e" in p["value"]
                   for p in test.get("properties", []))}


def fixture_failed(name, result, e2e):
    """True, after saying so, when name is a fixture CTest added and it did not pass."""
    if name in e2e or result == "Passed":
        return False
    print(f"FAIL: {name}, a fixture of the end-to-end tests: {result}")
    return True


def main(build):
    scratch = tempfile.mkdtemp(prefix="quorvane-nomodules-")
    try:
        modules, tree = os.path.join(scratch, "modules"), os.path.join(scratch, "tree")
        hide_modules(modules)
        copy_test_lists(build, tree)
        # A distribution's chroot: QUORVANE_REQUIRE_ALL unset, every test skips.
        env = dict(os.environ, PYTHONPATH=modules)
        env.pop(STRICT, None)
        print("CTest with", " and ".join(HIDDEN), "hidden:")
        ran, status, summary = run_ctest(tree, env)
        if not ran:
            print("FAIL: CTest ran no test\n" + summary)
            return 1
        e2e = labelled_e2e(tree)
        for name, result, lines in ran:
            if fixture_failed(name, result, e2e):
                return 1
            if name not in e2e:
                continue
            if result != "Skipped":
                print(f"FAIL: {name}: {result}, not skipped")
                return 1
            if not any("the Python module Xlib" in line for line in lines):
                print(f"FAIL: {name} skipped without naming the missing module:\n"
                      + "\n".join(lines[-10:]))
                return 1
        if status != 0:
            print(f"FAIL: ctest exited with {status}\n{summary}")
            return 1
        # The project's own run: with QUORVANE_REQUIRE_ALL set, each fails naming
        # the module, but for the skips by design.
        print(f"The same with {STRICT}=1:")
        strict_ran, status, summary = run_ctest(tree, dict(env, **{STRICT: "1"}))
        by_design = 0
        for name, result, lines in strict_ran:
            if fixture_failed(name, result, e2e):
                return 1
            if name not in e2e:
                continue
            if result == "Skipped" and any("SKIP by design" in line for line in lines):
                by_design += 1
                continue
            if result != "Failed" or not any("the Python module Xlib" in line for line in lines):
                print(f"FAIL: {name}: {result} with {STRICT}=1, not failed for want of Xlib:\n"
                      + "\n".join(lines[-10:]))
                return 1
        if status == 0 or len(strict_ran) != len(ran):
            print(f"FAIL: with {STRICT}=1 ctest exited with {status}, after "
                  f"{len(strict_ran)} tests of {len(ran)}\n{summary}")
            return 1
        count = len([name for name, _, _ in ran if name in e2e])
        print(f"PASS: {count} tests, each skipped for want of python3-xlib; with {STRICT}=1 "
              f"{count - by_design} failed and {by_design} skipped by design")
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    sys.exit(main(os.path.abspath(sys.argv[1])))
