#!/usr/bin/python3
"""Memory use under valgrind's memcheck over a whole run: splash, main window, a
few pages, Ctrl+Q. No invalid read or write anywhere, and no block that the
guide's own code allocated and lost."""

import os
import re
import sys
import xml.etree.ElementTree as ET

from harness import Desktop, check, main, wait_for_main, wait_for_splash, wait_until

HERE = os.path.dirname(os.path.abspath(__file__))
SUPPRESSIONS = os.path.join(HERE, "valgrind.supp")
ERROR_EXIT = 99
# The guide's functions, by namespace or class.
OWN = re.compile(r"^(FrmMain::|FrmIntro::|app::|art::|guide::|centre::|ui::|main$)")
ALLOCATORS = ("vgpreload", "libc.so", "libstdc++.so")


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


def own_objects(executable):
    """The launcher and the private library it loads from beside itself."""
    launcher = os.path.realpath(executable)
    return {launcher, os.path.join(os.path.dirname(launcher), "lib", "quorvane-guide",
                                   "libquorvane-guide.so")}


def own_leak(error, executable):
    stack = frames(error)
    if any(OWN.match(fn) and fn != "main" for fn, *_ in stack):
        return True
    for fn, obj, *_ in stack:
        if any(a in obj for a in ALLOCATORS):
            continue
        # Allocated right here: in the launcher or in the guide's private library.
        return os.path.realpath(obj) in own_objects(executable)
    return False


def e2e_memory(executable):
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
        others = errors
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
