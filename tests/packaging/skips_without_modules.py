#!/usr/bin/env python3
"""In a build chroot without python3-xlib and pyatspi, the tests that need them
report skips, not failures.

Usage: skips_without_modules.py BUILD_DIR

Runs CTest on the build tree's end-to-end tests (label e2e) with both modules
hidden: a folder first on PYTHONPATH holds an Xlib and a pyatspi package whose
import fails as a missing module's does. CTest runs from a copy of the tree's
test lists in a scratch folder, so that its logs go there and not over those
of the run this test is part of. Every test must report a skip that names the
missing module, and CTest must pass. The checks that CTest adds before them as
their fixtures (the interface font's) need no such module: they must pass.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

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


def labelled_e2e(tree):
    """The names of the tests labelled e2e in the tree's test lists."""
    listing = subprocess.run(["ctest", "--test-dir", tree, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True, timeout=60)
    return {test["name"] for test in json.loads(listing.stdout)["tests"]
            if any(p["name"] == "LABELS" and "e2e" in p["value"]
                   for p in test.get("properties", []))}


def main(build):
    scratch = tempfile.mkdtemp(prefix="quorvane-nomodules-")
    try:
        modules, tree = os.path.join(scratch, "modules"), os.path.join(scratch, "tree")
        hide_modules(modules)
        copy_test_lists(build, tree)
        env = dict(os.environ, PYTHONPATH=modules)
        result = subprocess.run(["ctest", "--test-dir", tree, "-L", "e2e", "--output-on-failure",
                                 "--parallel", str(os.cpu_count() or 1), "--timeout", "120",
                                 "-V"],
                                env=env, capture_output=True, text=True, timeout=600)
        out = result.stdout
        summary = out[out.rfind("tests passed"):] if "tests passed" in out else out[-3000:]
        print("CTest with", " and ".join(HIDDEN), "hidden:")
        print("\n".join(line for line in out.splitlines()
                        if re.search(r"Test +#\d+:|tests passed|did not run|Skipped\)", line)))
        ran = re.findall(r"Test +#\d+: (\S+) \.+ *(\*\*\*)?(\w+)", out)
        if not ran:
            print("FAIL: CTest ran no test\n" + out[-3000:] + result.stderr)
            return 1
        e2e = labelled_e2e(tree)
        for name, _, status in ran:
            if name not in e2e and status != "Passed":
                print(f"FAIL: {name}, a fixture of the end-to-end tests: {status}")
                return 1
            if name in e2e and status != "Skipped":
                print(f"FAIL: {name}: {status}, not skipped")
                return 1
        # -V prints each test's output prefixed by its number: every one names the module.
        for number, name in re.findall(r"Test +#(\d+): (\S+)", out):
            if name not in e2e:
                continue
            lines = [line for line in out.splitlines() if line.startswith(f"{number}: ")]
            if not any("the Python module Xlib" in line for line in lines):
                print(f"FAIL: test #{number} skipped without naming the missing module:\n"
                      + "\n".join(lines[-10:]))
                return 1
        if result.returncode != 0:
            print(f"FAIL: ctest exited with {result.returncode}\n{summary}")
            return 1
        print(f"PASS: {len(e2e)} tests, each skipped for want of python3-xlib")
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[2])
    sys.exit(main(os.path.abspath(sys.argv[1])))
