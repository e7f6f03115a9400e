#!/usr/bin/python3
"""The program writes no file: under strace, from start through every Goto page
and every cheat to Exit, it creates, writes, truncates, renames and removes
nothing."""

import glob
import os
import re
import sys

from harness import (Desktop, check, fail_if_dead, main, stays, wait_for_main, wait_until)

TRACED = ("open,openat,openat2,creat,rename,renameat,renameat2,unlink,unlinkat,mkdir,mkdirat,"
          "rmdir,link,linkat,symlink,symlinkat,truncate,ftruncate,fallocate,"
          "write,writev,pwrite64,pwritev,pwritev2")
WRITE_FLAGS = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC", "O_APPEND")
# Paths that are not files of the file system.
NOT_FILES = ("/dev/", "/proc/", "/sys/", "/memfd:")

# Edit > Goto to, then each page's access key.
GOTO_KEYS = ["i", "1", "2", "3", "b", "4", "5", "f"]
# Cheats: levels (answers the warning), Orin, Dask, Wistella, Moola, Movies. Moola and
# Movies share N: the first press highlights Moola, the second Movies; Enter chooses.
CHEATS = [["u"], ["a", "n"], ["a", "a"], ["a", "t"], ["n", "Return"], ["n", "n", "Return"]]
WARNING_TITLE = "Cheater!"


def writes_in(log):
    """Successful calls in one strace -y log that change the file system."""
    found = []
    with open(log, errors="replace") as f:
        for line in f:
            match = re.match(r"(\w+)\((.*)\)\s+=\s+(-?\d+|\?)", line)
            if not match or match.group(3) in ("?",) or int(match.group(3)) < 0:
                continue
            call, args = match.group(1), match.group(2)
            paths = re.findall(r'"([^"]*)"', args) + re.findall(r"<(/[^>]*)>", args)
            if any(p.startswith(NOT_FILES) for p in paths[:1]):
                continue
            if call in ("open", "openat", "openat2"):
                if any(flag in args for flag in WRITE_FLAGS):
                    found.append(line.strip())
            elif call in ("write", "writev", "pwrite64", "pwritev", "pwritev2", "ftruncate",
                          "fallocate"):
                # -y names the file behind the descriptor; sockets and pipes are not files.
                # Standard output and error are the caller's (here the test's log file).
                target = re.match(r"(\d+)<([^>]*)>", args)
                if target and target.group(1) not in ("1", "2") and \
                        target.group(2).startswith("/"):
                    found.append(line.strip())
            else:
                found.append(line.strip())
    return found


def tree(*roots):
    """Every file and folder under roots, with size and modification time."""
    seen = {}
    for root in roots:
        for folder, dirs, files in os.walk(root):
            for name in dirs + files:
                path = os.path.join(folder, name)
                st = os.lstat(path)
                seen[path] = (st.st_size, st.st_mtime_ns)
    return seen


def e2e_writes_no_files(executable):
    with Desktop() as d:
        # Warm the toolkit's caches: one run to the main window and out.
        warm = d.launch(executable, name="warm")
        d.close_request(wait_for_main(d, warm, timeout=60))
        wait_until(lambda: not warm.alive(), 30, "the warming run to end")

        home_before = tree(d.home, d.runtime)
        prefix = os.path.join(d.tmp, "trace")
        app = d.launch(executable, wrapper=["strace", "-f", "-ff", "-y", "-qq", "-o", prefix,
                                            "-e", f"trace={TRACED}"], name="traced")
        window = wait_for_main(d, app, timeout=60)

        def menu_step(*keys):
            d.focus(window)
            d.keys(*keys, delay=80)
            wait_until(lambda: not d.popups(app) and (fail_if_dead(app) or True), 20,
                       f"the menus to close after {' '.join(keys)}")

        for key in GOTO_KEYS:
            menu_step("alt+e", "o", key)
        for i, keys in enumerate(CHEATS):
            d.focus(window)
            d.keys("alt+c", *keys, delay=80)
            if i == 0:
                box = wait_until(lambda: d.managed_titled(app, WARNING_TITLE), 20,
                                 "the warning box")[0]
                d.focus(box)
                d.keys("y")
                wait_until(lambda: not d.managed_titled(app, WARNING_TITLE), 20,
                           "the warning box to go on Yes")
            wait_until(lambda: not d.popups(app), 20, f"the menus to close after {keys}")
        check(app.alive(), "the program ended before Exit")
        stays(lambda: not d.managed_titled(app, WARNING_TITLE), 0.3, "no second warning box")

        d.focus(window)
        d.keys("ctrl+q")
        app.wait_exit(60)  # its status is the exit tests' business

        logs = sorted(glob.glob(prefix + ".*"))
        check(logs, "strace wrote no log")
        writes = [f"{os.path.basename(log)}: {w}" for log in logs for w in writes_in(log)]
        check(not writes, "the program changed files:\n  " + "\n  ".join(writes[:40]))
        home_after = tree(d.home, d.runtime)
        changed = sorted(p for p in set(home_before) | set(home_after)
                         if home_before.get(p) != home_after.get(p))
        check(not changed, f"files changed in HOME or XDG_RUNTIME_DIR: {changed}")
        opened = sum(1 for log in logs for line in open(log, errors="replace")
                     if line.startswith(("open", "openat")))
        print(f"{len(logs)} traced processes, {opened} opens, no writes")


if __name__ == "__main__":
    sys.exit(main([e2e_writes_no_files]))
