#!/usr/bin/python3
"""Memory use under valgrind's memcheck over a whole run: splash, main window, a
few pages, Ctrl+Q. No invalid read or write anywhere, and no block that the
guide's own code allocated and lost."""

import os
import re
import sys
import xml.etree.ElementTree as ET

from harness import (SKIP, Desktop, check, known_fault, main, wait_for_main, wait_for_splash,
                     wait_until)

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPRESSIONS = os.path.join(HERE, "valgrind.supp")
ERROR_EXIT = 99
# The guide's functions, by namespace or class.
OWN = re.compile(r"^(FrmMain::|FrmIntro::|art::|guide::|centre::|ui::|main$)")
ALLOCATORS = ("vgpreload", "libc.so", "libstdc++.so")
# See e2e_exit_commands.py: main() deletes the main window's menus twice at Exit.
EXIT_CRASH = "exit through File > Exit reads freed widgets in main() (src/app/main.cpp)"


def frames(error):
    stack = error.find("stack")
    return [] if stack is None else [
        (f.findtext("fn") or "", f.findtext("obj") or "", f.findtext("file") or "",
         f.findtext("line") or "") for f in stack.iter("frame")]


def describe(error):
    lines = [f"{error.findtext('kind')}: {error.findtext('what') or error.findtext('xwhat/text')}"]
    lines += [f"    {fn or '?'} ({os.path.basename(obj)} {file}:{line})"
              for fn, obj, file, line in frames(error)[:14]]
    return "\n".join(lines)


def own_leak(error, executable):
    stack = frames(error)
    if any(OWN.match(fn) and fn != "main" for fn, *_ in stack):
        return True
    for fn, obj, *_ in stack:
        if any(a in obj for a in ALLOCATORS):
            continue
        return os.path.realpath(obj) == os.path.realpath(executable)  # allocated right here
    return False


def is_exit_crash(error):
    """The known fault's reports: main() handing a freed widget to delete, read in the
    toolkit's destructors, with none of the guide's own functions in between."""
    if not error.findtext("kind", "").startswith("Invalid"):
        return False
    stack = frames(error)
    names = [fn for fn, *_ in stack]
    first = next((i for i, n in enumerate(names) if n.startswith("qDeleteAll")), None)
    if first is None:
        return False
    inner_ok = all("libQt6" in obj or "ld-linux" in obj for fn, obj, *_ in stack[:first])
    outer_ok = all(fn.startswith(("qDeleteAll", "main", "__libc_start")) or "libc.so" in obj
                   for fn, obj, *_ in stack[first:])
    return inner_ok and outer_ok and "main" in names


def e2e_memory(executable, sanitize="OFF"):
    if sanitize.upper() in ("ON", "1", "TRUE", "YES"):
        print("valgrind cannot run a program built with AddressSanitizer")
        return SKIP
    with Desktop() as d:
        xml = os.path.join(d.tmp, "memcheck.xml")
        app = d.launch(executable, name="memcheck", wrapper=[
            "valgrind", "--tool=memcheck", f"--error-exitcode={ERROR_EXIT}",
            "--leak-check=full", "--show-leak-kinds=definite", "--errors-for-leak-kinds=definite",
            "--num-callers=40", f"--suppressions={SUPPRESSIONS}", "--xml=yes",
            f"--xml-file={xml}"])
        wait_for_splash(d, app, timeout=120)
        window = wait_for_main(d, app, timeout=120)
        print(f"main window under valgrind at {app.elapsed():.1f} s")
        for page in ("1", "3", "b", "f"):
            d.focus(window)
            d.keys("alt+e", "o", page, delay=250)
            wait_until(lambda: not d.popups(app), 60, f"the Goto menu to close ({page})")
        d.click(window, 200, 140, 3)
        wait_until(lambda: d.popups(app), 60, "the context menu")
        d.keys("Escape")
        wait_until(lambda: not d.popups(app), 60, "the context menu to close")
        d.focus(window)
        d.keys("ctrl+q")
        status = app.wait_exit(120)
        print(f"valgrind ended with status {status} at {app.elapsed():.1f} s")

        check(os.path.exists(xml), f"valgrind wrote no report:\n{app.output()}")
        errors = list(ET.parse(xml).getroot().iter("error"))
        crash = [e for e in errors if is_exit_crash(e)]
        if crash:
            known_fault(False, f"{EXIT_CRASH}: {len(crash)} reports, the first:\n"
                        + describe(crash[0]))
        others = [e for e in errors if e not in crash]
        leaks = [e for e in others if e.findtext("kind", "").startswith("Leak_")]
        bad = [e for e in others if not e.findtext("kind", "").startswith("Leak_")]
        bad += [e for e in leaks if e.findtext("kind") == "Leak_DefinitelyLost"
                and own_leak(e, executable)]
        check(not bad, f"{len(bad)} memcheck reports:\n" + "\n".join(map(describe, bad[:6])))
        if not errors:
            check(status != ERROR_EXIT, "valgrind counted errors that its report does not hold")
        print(f"{len(errors)} reports; {len(leaks)} toolkit leaks; none of the guide's own")


if __name__ == "__main__":
    sys.exit(main([e2e_memory]))
