#!/usr/bin/python3
"""The package lists in scripts/packages/ hold everything the build, the program
and the tests need.

Usage: lists_complete.py BUILD_DIR NEEDS_FILE LISTS_DIR

The needs: what configure found (NEEDS_FILE, written by cmake/Needs.cmake:
pkg-config modules, CMake packages, the tool chain, cpack's programs), the
shared libraries the executable and the private library load (ldd), the
toolkit's platform plugins and theirs, the packages the .deb names, and every
program and Python module a test declares (its NEEDS, read from
`ctest --show-only=json-v1`). Each is found on this machine (a program on
PATH, a module by the interpreter that runs the tests, a module's .pc file by
pkg-config) and mapped to its Debian package with `dpkg -S`, following
symbolic links and the two names merged /usr gives a file (/bin/sh and
/usr/bin/sh). A need fails, naming its package, when the lists it belongs to
do not bring that package in: build.txt for the build's needs, run.txt for
the program's, any list for the tests'.

A list brings in a package when it names it or names one that depends on it
(Depends and Pre-Depends, through installed packages: the first installed
alternative, the first installed provider of a virtual package), as
`apt-get install --no-install-recommends` of the list installs it. A package
that every minimal Debian root has needs no line: a minbase root (mmdebstrap
--variant=minbase) holds the packages whose `dpkg-query -W -f
'${Essential} ${Priority}'` is "yes" or "required", and what they depend on.

Where a need is not on this machine, or a list names a package that is not
installed, the test cannot map it: it reports a skip, a failure where
QUORVANE_REQUIRE_ALL is set.
"""
import importlib.util
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from require import Unmet, skip_row  # noqa: E402
from skips_without_modules import copy_test_lists  # noqa: E402

LISTS = ("build", "run", "test")
MERGED = re.compile(r"^/(?:usr/)?((?:bin|sbin|lib|lib32|lib64|libx32)/.*)$")


def read_list(path):
    with open(path) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


class Installed:
    """The installed packages, from dpkg's database."""

    FIELDS = ("Package", "Essential", "Priority", "Pre-Depends", "Depends", "Provides",
              "db:Status-Status")

    def __init__(self):
        out = subprocess.run(["dpkg-query", "-W", "-f",
                              "\t".join(f"${{{f}}}" for f in self.FIELDS) + "\n"],
                             capture_output=True, text=True, check=True).stdout
        self.depends, self.providers, self.minbase_roots = {}, {}, set()
        for line in out.splitlines():
            name, essential, priority, pre, depends, provides, status = line.split("\t")
            if status != "installed":
                continue
            self.depends.setdefault(name, []).extend(self.parse(pre) + self.parse(depends))
            for alternatives in self.parse(provides):
                self.providers.setdefault(alternatives[0], set()).add(name)
            if essential == "yes" or priority == "required":
                self.minbase_roots.add(name)
        self.minbase = self.closure(self.minbase_roots)

    @staticmethod
    def parse(field):
        """A dependency field as a list of alternatives, each a list of names."""
        return [[re.match(r"[^\s:(\[]+", alt.strip()).group(0) for alt in group.split("|")]
                for group in field.split(",") if group.strip()]

    def pick(self, alternatives):
        for name in alternatives:
            if name in self.depends:
                return name
            if self.providers.get(name):
                return sorted(self.providers[name])[0]
        return None

    def closure(self, names):
        seen, todo = set(), [n for n in names if n in self.depends]
        while todo:
            name = todo.pop()
            if name in seen:
                continue
            seen.add(name)
            for alternatives in self.depends[name]:
                chosen = self.pick(alternatives)
                if chosen and chosen not in seen:
                    todo.append(chosen)
        return seen


def aliases(path):
    """The names dpkg may know a file by: the path, each step of its symbolic
    links and its real path, each also under merged /usr's other name."""
    steps, current = [path], path
    for _ in range(40):
        if not os.path.islink(current):
            break
        current = os.path.normpath(os.path.join(os.path.dirname(current), os.readlink(current)))
        steps.append(current)
    steps.append(os.path.realpath(path))
    names = []
    for step in steps:
        match = MERGED.match(step)
        for name in ([step, f"/{match.group(1)}", f"/usr/{match.group(1)}"] if match else [step]):
            if name not in names:
                names.append(name)
    return names


def owners(paths):
    """dpkg -S of every path at once: path -> set of packages."""
    found = {}
    if not paths:
        return found
    out = subprocess.run(["dpkg", "-S", *sorted(paths)], capture_output=True, text=True).stdout
    for line in out.splitlines():
        if line.startswith("diversion by") or ": " not in line:
            continue
        packages, path = line.split(": ", 1)
        if path in paths:
            found.setdefault(path, set()).update(p.strip().split(":")[0]
                                                 for p in packages.split(","))
    return found


def shared_libraries(path):
    """The files ldd resolves for path, and the names it cannot resolve."""
    result = subprocess.run(["ldd", path], capture_output=True, text=True)
    libraries, unresolved = [], []
    for line in result.stdout.splitlines():
        line = line.strip()
        if "=> not found" in line:
            unresolved.append(line.split()[0])
        elif "=>" in line and line.split("=>")[1].split():
            libraries.append(line.split("=>")[1].split()[0])
        elif line.startswith("/"):
            libraries.append(line.split()[0])
    if result.returncode != 0 and not libraries:
        unresolved.append(f"ldd {path}: {result.stderr.strip()}")
    return libraries, unresolved


SOURCE = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))


def declared_needs(build):
    """(test, need) for every NEED of every test run through tests/require.py,
    and its command where that is a program of the system. CTest reads a copy
    of the build tree's test lists, so that its log does not replace the one
    of the run this test is part of."""
    scratch = tempfile.mkdtemp(prefix="quorvane-lists-")
    try:
        copy_test_lists(build, scratch)
        out = subprocess.run(["ctest", "--test-dir", scratch, "--show-only=json-v1"],
                             capture_output=True, text=True, check=True).stdout
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    tree = os.path.realpath(build)
    for test in json.loads(out)["tests"]:
        command = test.get("command") or []
        at = next((i for i, a in enumerate(command) if a.endswith("/require.py")), None)
        if at is None:
            continue
        yield test["name"], command[0]
        rest = command[at + 1:]
        if rest[:1] == ["--skip-by-design"]:
            rest = rest[2:]
        split = rest.index("--")
        for need in rest[:split]:
            yield test["name"], need
        program = rest[split + 1]
        # The project's own programs (its scripts, what the build made) need no package.
        if not program.endswith(".py") and not any(
                os.path.realpath(program).startswith(own + "/") for own in (tree, SOURCE)):
            yield test["name"], program


def locate(kind, name, value):
    """What stands for a need on this machine: a list of (what, [path...]), each
    met by the first of its paths that a package holds; and why a need cannot
    be found, where it is not here."""
    if kind == "package":
        return [(f"the package {name}, which the .deb names", [])], []
    if kind == "pkg-config":
        result = subprocess.run(["pkg-config", "--path", name], capture_output=True, text=True)
        path = result.stdout.strip()
        if result.returncode != 0 or not path:
            return [], [f"pkg-config finds no module {name}"]
        return [(f"the pkg-config module {name} ({path})", [path])], []
    if kind == "python":
        try:
            found = importlib.util.find_spec(name)
        except ImportError as error:
            found, why = None, str(error)
        else:
            why = "not found"
        if found is None:
            return [], [f"the Python module {name} ({why})"]
        path = found.origin if found.origin not in (None, "built-in", "frozen") else None
        if path is None and found.submodule_search_locations:
            path = list(found.submodule_search_locations)[0]
        return ([(f"the Python module {name} ({path})", [path])] if path else []), []
    if kind == "program" and not os.path.isabs(value):
        # Every one of that name on PATH: the first a package holds counts, past
        # a local one (/usr/local/bin) that stands in front of it.
        found = {}
        for folder in os.get_exec_path():
            path = shutil.which(value, path=folder)
            if path:
                found.setdefault(os.path.realpath(path), path)
        paths = list(found.values())
        if not paths:
            return [], [f"the program {value} (not on PATH)"]
        return [(f"the program {value} ({', '.join(paths)})", paths)], []
    if not os.path.exists(value):
        return [], [f"{value} ({kind} {name})"]
    if kind in ("binary", "plugin"):
        libraries, unresolved = shared_libraries(value)
        of = f"the platform plugin {name}" if kind == "plugin" else name
        found = [(f"{lib}, loaded by {of}", [lib]) for lib in libraries]
        if kind == "plugin":
            found.insert(0, (f"{of} ({value})", [value]))
        return found, [f"{lib} (loaded by {value})" for lib in unresolved]
    if kind == "program":
        return [(f"the file {value}", [value])], []
    return [(f"the CMake package {name} ({value})" if kind == "cmake" else value, [value])], []


OF = {"build": "the build", "run": "the program", "build,run": "the program", "all": "the tests"}


def main(build, needs_file, lists_dir):
    lists = {name: read_list(os.path.join(lists_dir, f"{name}.txt")) for name in LISTS}
    installed = Installed()
    unmet = [f"{name}.txt names {package}, which is not installed here"
             for name, packages in lists.items() for package in packages
             if package not in installed.depends]
    brings = {name: installed.closure(packages) for name, packages in lists.items()}

    # (lists it belongs to, kind, name, value, whose need it is)
    needs = []
    with open(needs_file) as f:
        for line in f:
            lists_of, kind, name, value = line.rstrip("\n").split("\t")
            needs.append((lists_of, kind, name, value or name, OF[lists_of]))
    for test, need in declared_needs(build):
        if need.startswith("python:"):
            needs.append(("all", "python", need[len("python:"):], "", test))
        else:
            needs.append(("all", "program", need, need, test))
    needs = list(dict.fromkeys(needs))

    located = []
    for need in needs:
        found, reasons = locate(*need[1:4])
        unmet += [f"{why}, a need of {need[4]}" for why in reasons]
        located.append((need, found))
    known = owners({alias for _, found in located for _, paths in found for path in paths
                    for alias in aliases(path)})

    failures, held = [], {}
    for (lists_of, kind, name, value, whose), found in located:
        allowed = set(LISTS) if lists_of == "all" else set(lists_of.split(","))
        for what, paths in found:
            if kind == "package":
                packages = {name}
            else:
                packages = next((known[a] for path in paths for a in aliases(path) if a in known),
                                None)
            if packages is None:
                failures.append(f"{what}, a need of {whose}: dpkg -S knows no package of it")
                continue
            where = [f"{list_}.txt" for list_ in LISTS
                     if list_ in allowed and packages & brings[list_]]
            if packages & installed.minbase:
                where.append("minbase")
            if not where:
                lacking = "no list brings in" if allowed == set(LISTS) else \
                    " or ".join(f"{a}.txt" for a in LISTS if a in allowed) + " does not bring in"
                failures.append(f"{what}, a need of {whose}, is in {', '.join(sorted(packages))}, "
                                f"which {lacking}")
                continue
            for package in packages:
                held.setdefault((package, where[0]), set()).add(f"{kind} {name}")

    print(f"{len(needs)} needs, {len(held)} packages:")
    order = [f"{list_}.txt" for list_ in LISTS] + ["minbase"]
    for (package, where), what in sorted(held.items(),
                                         key=lambda item: (order.index(item[0][1]), item[0][0])):
        print(f"  {package} ({where}): {', '.join(sorted(what)[:4])}"
              + (f" and {len(what) - 4} more" if len(what) > 4 else ""))
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    if unmet:
        try:
            return skip_row("cannot map every need here: " + "; ".join(unmet))
        except Unmet as error:
            print(f"FAIL: {error}")
            return 1
    print("PASS: every need is brought in by its list")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip().splitlines()[3])
    sys.exit(main(*map(os.path.abspath, sys.argv[1:])))
