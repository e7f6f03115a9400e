#!/usr/bin/python3
"""The launcher and the guide's private library.

Usage: e2e_private_library.py EXECUTABLE LIBRARY BUILD_DIR OTHER_BUILD_LAUNCHER

The launcher loads the library from one path fixed relative to itself. Where
that library is missing, is no library or lacks the guide's entry point, the
launcher says so in one line on standard error and ends with status 1, its
splash taken down; a library of the same name on the loader's search path
changes nothing. Installed (cmake --install), the launcher finds the installed
library and the guide runs. A launcher of another build, which hands over a
start-up structure of another layout, gets one line and status 1 from the
library, which reads nothing more of it."""

import os
import re
import shutil
import subprocess
import sys

from harness import Desktop, check, main, wait_for_main, wait_for_splash

LIBRARY = os.path.join("lib", "quorvane-guide", "libquorvane-guide.so")
MESSAGE = re.compile(r"quorvane-guide: cannot load the guide's library: (.+)\n\Z")


def linked_library(executable, name):
    """Where the loader finds one of the launcher's own libraries (a real shared
    library that has no guide in it)."""
    out = subprocess.run(["ldd", executable], capture_output=True, text=True).stdout
    match = re.search(re.escape(name) + r"\S* => (\S+)", out)
    check(match, f"ldd does not list {name}:\n{out}")
    return match.group(1)


def cases(executable, library):
    """(name, what to put at the library's path or None, environment, what the
    message must say)"""
    return [
        ("missing", None, {}, "No such file"),
        ("not a library", b"not a shared library\n" * 8, {}, "invalid ELF header"),
        ("no entry point", linked_library(executable, "libXau.so"), {}, "quorvane_guide_run"),
        # The real library, where the loader's search path would find it.
        ("search path", None, {"LD_LIBRARY_PATH": os.path.dirname(library)}, "No such file"),
    ]


def e2e_private_library_unloadable(executable, library, _build, _other):
    for name, content, env, reason in cases(executable, library):
        with Desktop() as d:
            launcher = os.path.join(d.tmp, "bin", "quorvane-guide")
            os.makedirs(os.path.dirname(launcher))
            shutil.copy2(executable, launcher)
            if content is not None:
                target = os.path.join(d.tmp, "bin", LIBRARY)
                os.makedirs(os.path.dirname(target))
                if isinstance(content, bytes):
                    with open(target, "wb") as f:
                        f.write(content)
                else:
                    shutil.copy2(content, target)
            app = d.launch(launcher, env=env)
            status = app.wait_exit(30)
            output = app.output()
            check(status == 1, f"{name}: exit status {status}:\n{output}")
            match = MESSAGE.match(output)
            check(match and reason in match.group(1),
                  f"{name}: not one line naming the library and {reason!r}: {output!r}")
            left = [w for w in d.client_list() if d.window_pid(w) == app.pid]
            check(not left, f"{name}: windows left after the exit: {left}")
            print(f"{name}: {output.strip()}")


def e2e_private_library_other_build(_executable, library, _build, other):
    """The library refuses a start-up structure of another layout: the older one
    without its size and version, and a later version."""
    want = ("quorvane-guide: the launcher and the guide's library come from different "
            "builds: install the guide again\n")
    for layout in ("older", "newer"):
        with Desktop() as d:
            app = d.launch(other, args=(library, layout))
            status = app.wait_exit(30)
            output = app.output()
            check(status == 1 and output == want,
                  f"{layout} layout: exit status {status}, not 1 with the one line:\n{output!r}")
            check(not d.visible_windows(app), f"{layout} layout: a window was shown")
            print(f"{layout} layout: {output.strip()}")


def e2e_private_library_installed(executable, _library, build, _other):
    """The installed launcher, in a tree of its own, runs the guide."""
    with Desktop() as d:
        prefix = os.path.join(d.tmp, "prefix")
        subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True,
                       capture_output=True, timeout=120)
        found = [path for root, _dirs, files in os.walk(prefix) for f in files
                 if f == "quorvane-guide" and os.access(path := os.path.join(root, f), os.X_OK)]
        check(len(found) == 1, f"installed executables: {found}")
        installed = found[0]
        check(not os.path.samefile(installed, executable), "the build tree's launcher")
        app = d.launch(installed)
        wait_for_splash(d, app)
        window = wait_for_main(d, app)
        d.close_request(window)
        status = app.wait_exit(20)
        check(status == 0, f"exit status {status}:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main([e2e_private_library_unloadable, e2e_private_library_other_build,
                   e2e_private_library_installed]))
