#!/usr/bin/env python3
"""A new Debian machine builds the package from build.txt alone, and a second
one runs it from its Depends alone.

Usage: fresh_root.py SOURCE_DIR WORK_DIR

Makes two minimal roots (mmdebstrap --variant=minbase, as root, directory
format) of this machine's Debian release from the apt sources this machine
uses (/etc/apt/sources.list and /etc/apt/sources.list.d/*.list, *.sources),
with the apt settings that reach them (validity checks, proxies):

- the build root: minbase and the packages of scripts/packages/build.txt,
  nothing else. The source tree goes in (what git has of it, build folders
  and ignored files left out; outside a checkout the tree without its build
  folders), is configured and built as the README's packagers' section says
  (Release, no tests, no benchmarks) and packaged with `cpack -G DEB`;
- the run root: minbase, and that .deb installed with apt-get, which takes
  its Depends from the archive (no Recommends). The guide starts there from
  /usr/games on a private desktop of this machine's (the end-to-end
  harness's Xvfb and openbox; the guide reaches the X server through its
  socket): the splash, the main window, and Ctrl+Q ends it with status 0.

Each step's output goes to a log in WORK_DIR/logs; a failed step prints the
end of its log. The downloaded packages stay in WORK_DIR/apt-archives, which
both roots use as their apt cache, from run to run. Both roots are removed,
their mounts first, however the test ends (an earlier run's leftovers at the
start); processes running in them are ended by their ids.

It reports a skip only where mmdebstrap cannot run: not root, or no archive
of the sources reachable (mmdebstrap itself missing is a need, tests/require.py).
"""
import glob
import os
import re
import shlex
import shutil
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, ".."))
from require import skip_row  # noqa: E402
# The apt settings of this machine that decide whether and how its archives are
# reached; the roots get the same.
APT_SETTINGS = ("Acquire::Check-Valid-Until", "Acquire::Check-Date", "Acquire::http::Proxy",
                "Acquire::https::Proxy", "Acquire::Retries")
ENV = ("PATH=/usr/sbin:/usr/bin:/sbin:/bin", "HOME=/root", "LANG=C.UTF-8",
       "DEBIAN_FRONTEND=noninteractive")
SOURCE_IN_ROOT = "/usr/src/quorvane-guide"
BUILD_IN_ROOT = "/usr/src/build"
PACKAGE_IN_ROOT = "/usr/src/package"


class Failure(Exception):
    pass


# -- the machine's apt sources ---------------------------------------------------

def source_files():
    """The apt source files this machine uses, as apt reads them."""
    files = []
    if os.path.isfile("/etc/apt/sources.list"):
        files.append("/etc/apt/sources.list")
    for path in sorted(glob.glob("/etc/apt/sources.list.d/*")):
        if path.endswith((".list", ".sources")) and os.path.isfile(path):
            files.append(path)
    return [f for f in files if archives_of(f)]


def archives_of(path):
    """(URI, suite) of each enabled binary source in a sources.list or .sources file."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    found = []
    if path.endswith(".sources"):
        for stanza in re.split(r"\n\s*\n", text):
            fields, last = {}, None
            for line in stanza.splitlines():
                if line.startswith("#") or not line.strip():
                    continue
                if line[0].isspace() and last:
                    fields[last] += " " + line.strip()
                elif ":" in line:
                    last, value = line.split(":", 1)
                    last = last.strip().lower()
                    fields[last] = value.strip()
            if "deb" not in fields.get("types", "").split() \
                    or fields.get("enabled", "yes").lower() == "no":
                continue
            found += [(uri, suite) for uri in fields.get("uris", "").split()
                      for suite in fields.get("suites", "").split()]
    else:
        for line in text.splitlines():
            words = re.sub(r"\[[^]]*\]", " ", line.split("#", 1)[0]).split()
            if len(words) >= 3 and words[0] == "deb":
                found.append((words[1], words[2]))
    return found


def reachable(uri, suite, scratch):
    """Whether the archive's Release file downloads, through apt's own settings."""
    target = os.path.join(scratch, "probe-InRelease")
    # A flat repository names its folder in place of a suite.
    folder = suite.rstrip("/") if suite.endswith("/") else f"dists/{suite}"
    for name in ("InRelease", "Release"):
        result = subprocess.run(
            ["/usr/lib/apt/apt-helper", "-o", "Acquire::Retries=0",
             "-o", "Acquire::http::Timeout=15", "-o", "Acquire::https::Timeout=15",
             "download-file", f"{uri.rstrip('/')}/{folder}/{name}", target],
            capture_output=True, text=True, timeout=120)
        if os.path.exists(target):
            os.unlink(target)
        if result.returncode == 0:
            return True
    return False


def apt_options():
    """--aptopt lines for the settings of APT_SETTINGS that this machine has."""
    dump = subprocess.run(["apt-config", "dump"], capture_output=True, text=True,
                          check=True).stdout
    wanted = {name.lower() for name in APT_SETTINGS}
    options = [line for line in dump.splitlines()
               if line.split(" ", 1)[0].lower() in wanted and not line.endswith(' "";')]
    # Translations are read by nothing here.
    return options + ['Acquire::Languages "none";']


def release_codename():
    with open("/etc/os-release") as f:
        fields = dict(line.rstrip("\n").split("=", 1) for line in f if "=" in line)
    return fields.get("VERSION_CODENAME", "").strip('"')


def packages_of(list_file):
    with open(list_file) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


# -- the source, as a new machine gets it ---------------------------------------

def source_tree(source):
    """The source's files, relative: what git has of it (tracked and untracked,
    the ignored ones and deleted ones left out) in a checkout; elsewhere the tree
    without version control, build folders and caches."""
    if shutil.which("git"):
        top = subprocess.run(["git", "-C", source, "rev-parse", "--show-toplevel"],
                             capture_output=True, text=True)
        if top.returncode == 0 and os.path.realpath(top.stdout.strip()) == os.path.realpath(source):
            listed = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached",
                                     "--others", "--exclude-standard"],
                                    capture_output=True, check=True).stdout.decode()
            return sorted({n for n in listed.split("\0")
                           if n and os.path.lexists(os.path.join(source, n))})
    files = []
    for folder, dirs, names in os.walk(source):
        top = os.path.samefile(folder, source)
        dirs[:] = [d for d in dirs if d not in (".git", "__pycache__", ".flatpak-builder")
                   and not (top and (d.startswith("build") or d == "out"))]
        files += [os.path.relpath(os.path.join(folder, n), source) for n in names
                  if not n.endswith((".pyc", ".swp", "~"))]
    return sorted(files)


def copy_source(source, destination):
    files = source_tree(source)
    for name in files:
        target = os.path.join(destination, name)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        shutil.copy2(os.path.join(source, name), target, follow_symlinks=False)
    return len(files)


# -- the roots and their clean-up ---------------------------------------------------

def mounts_under(path):
    """Mount points at or under path, deepest first."""
    prefix = os.path.realpath(path)
    found = []
    with open("/proc/self/mountinfo") as f:
        for line in f:
            point = re.sub(r"\\([0-7]{3})", lambda m: chr(int(m.group(1), 8)), line.split()[4])
            if point == prefix or point.startswith(prefix + "/"):
                found.append(point)
    return sorted(set(found), key=lambda p: (p.count("/"), p), reverse=True)


def processes_in(path):
    """Pids of the processes whose root directory is path or below it."""
    prefix = os.path.realpath(path)
    pids = []
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                root = os.readlink(f"/proc/{entry}/root")
            except OSError:
                continue
            if root == prefix or root.startswith(prefix + "/"):
                pids.append(int(entry))
    return pids


def end_processes_in(path):
    for pid in processes_in(path):
        try:
            os.kill(pid, signal.SIGKILL)
        except ProcessLookupError:
            pass


def remove_root(path):
    """Ends what runs in the root, unmounts what is mounted in it and removes it.
    Nothing is removed while anything is still mounted there."""
    if not os.path.lexists(path):
        return
    end_processes_in(path)
    for _ in range(5):
        points = mounts_under(path)
        if not points:
            break
        for point in points:
            subprocess.run(["umount", "--lazy", point], capture_output=True)
    left = mounts_under(path)
    if left:
        raise Failure(f"still mounted under {path}, so it is kept: {left}")
    shutil.rmtree(path)


class Roots:
    """The fresh roots of one run, removed on every way out."""

    def __init__(self, work):
        self.work = work
        self.paths = [os.path.join(work, name) for name in ("build-root", "run-root")]
        self.child = None

    def __enter__(self):
        for path in self.paths:
            remove_root(path)  # what a run that was killed left
        return self

    def __exit__(self, *exc):
        if self.child is not None and self.child.poll() is None:
            # mmdebstrap and its worker (its own process group), and whatever runs
            # in the roots; mmdebstrap then unmounts what it mounted.
            for signum in (signal.SIGTERM, signal.SIGKILL):
                try:
                    os.killpg(self.child.pid, signum)
                except ProcessLookupError:
                    pass
                for path in self.paths:
                    end_processes_in(path)
                try:
                    self.child.wait(30)
                    break
                except subprocess.TimeoutExpired:
                    pass
        for path in self.paths:
            remove_root(path)
        return False


# -- running mmdebstrap with steps of our own ---------------------------------------

class Steps:
    """Hooks for mmdebstrap, each a named step whose output goes to its own log;
    a step that fails leaves its name behind for the report."""

    def __init__(self, logs):
        self.logs = logs
        self.failed_marker = os.path.join(logs, "failed-step")
        self.args = []
        self.names = []

    def log(self, name):
        return os.path.join(self.logs, f"{name}.log")

    def add(self, kind, name, command):
        self.names.append(name)
        log, marker = shlex.quote(self.log(name)), shlex.quote(self.failed_marker)
        times = shlex.quote(os.path.join(self.logs, f"{name}.times"))
        self.args.append(f"--{kind}-hook=started=$(date +%s.%N); "
                         f"{{ {command} ; }} > {log} 2>&1 || "
                         f"{{ echo {shlex.quote(name)} > {marker}; exit 1; }}; "
                         f"echo $started $(date +%s.%N) > {times}")

    def times(self, name):
        """When a step that ran started and ended (seconds since the epoch)."""
        with open(os.path.join(self.logs, f"{name}.times")) as f:
            return tuple(float(t) for t in f.read().split())

    def seconds(self, name):
        """How long a step that ran took."""
        started, ended = self.times(name)
        return ended - started

    def chroot(self, kind, name, command):
        """A step run inside the root, in a clean environment."""
        inner = " ".join(["chroot", '"$1"', "env", "-i", *ENV, "sh", "-ec",
                          shlex.quote(command)])
        self.add(kind, name, inner)


# What each root holds, said where one of its steps fails.
HOLDS = {
    "build-root": "the build root holds minbase and scripts/packages/build.txt alone: does "
                  "that list lack a package the step needs?",
    "run-root": "the run root holds minbase and the package with what its Depends take "
                "alone: does the package lack a dependency (cmake/Packaging.cmake)?",
}


def mmdebstrap(roots, name, target, includes, steps, sources, logs):
    cache = os.path.join(roots.work, "apt-archives")
    os.makedirs(cache, exist_ok=True)
    argv = ["mmdebstrap", "--mode=root", "--variant=minbase", "--dpkgopt=force-unsafe-io",
            # the cache is this test's folder: the packages stay there
            "--skip=essential/unlink,cleanup/apt/cache"]
    argv += [f"--aptopt={option}" for option in apt_options()]
    if includes:
        argv.append("--include=" + ",".join(includes))
    setup = Steps(logs)
    setup.add("setup", f"{name}-cache", 'mkdir -p "$1/var/cache/apt/archives" && '
              f'mount --bind {shlex.quote(cache)} "$1/var/cache/apt/archives"')
    steps.add("customize", f"{name}-cache-off", 'umount "$1/var/cache/apt/archives"')
    argv += setup.args + steps.args + [release_codename(), target, *sources]
    log = os.path.join(logs, f"{name}-mmdebstrap.log")
    started = time.time()
    with open(log, "w") as out:
        roots.child = subprocess.Popen(argv, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, start_new_session=True)
        status = roots.child.wait()
    roots.child = None
    if status != 0:
        failed = None
        if os.path.exists(steps.failed_marker):
            with open(steps.failed_marker) as f:
                failed = f.read().strip()
        shown = steps.log(failed) if failed else log
        with open(shown, errors="replace") as f:
            tail = "".join(f.readlines()[-40:])
        what = f"the step {failed!r}" if failed else "mmdebstrap"
        raise Failure(f"{name}: {what} failed (mmdebstrap exited with {status}); "
                      f"{HOLDS[name]} The end of {shown}:\n{tail}")
    # (the root made, up to the first step of ours; everything) in seconds
    return steps.times(steps.names[0])[0] - started, time.time() - started


def new_packages(apt_output):
    """The packages apt-get said it would newly install."""
    match = re.search(r"^The following NEW packages will be installed:\n((?:  .*\n)+)",
                      apt_output, re.M)
    return match.group(1).split() if match else []


def read(path):
    with open(path, errors="replace") as f:
        return f.read()


# -- the test ------------------------------------------------------------------------

def fresh_root(source, work):
    if os.geteuid() != 0:
        return skip_row(f"mmdebstrap makes the roots as root; this runs as uid {os.geteuid()}")
    sources = source_files()
    archives = sorted({a for f in sources for a in archives_of(f)})
    os.makedirs(work, exist_ok=True)
    logs = os.path.join(work, "logs")
    shutil.rmtree(logs, ignore_errors=True)
    os.makedirs(logs)
    if not any(reachable(uri, suite, logs) for uri, suite in archives):
        return skip_row("no archive of this machine's apt sources is reachable: "
                        + (", ".join(f"{u} {s}" for u, s in archives) or "no source listed"))
    build_list = os.path.join(source, "scripts", "packages", "build.txt")
    build_packages = packages_of(build_list)
    jobs = len(os.sched_getaffinity(0))
    print(f"Debian {release_codename()}, minbase, from {' '.join(sources)}")
    started = time.monotonic()

    with Roots(work) as roots:
        build_root, run_root = roots.paths
        stage = os.path.join(work, "source", "quorvane-guide")
        shutil.rmtree(os.path.dirname(stage), ignore_errors=True)
        copied = copy_source(source, stage)
        out = os.path.join(work, "package")
        shutil.rmtree(out, ignore_errors=True)
        os.makedirs(out)

        # The build root: build.txt alone.
        steps = Steps(logs)
        steps.add("customize", "build-packages",
                  f"chroot \"$1\" dpkg-query -W -f '${{Package}}\\n' > "
                  f"{shlex.quote(os.path.join(logs, 'build-root.packages'))}")
        steps.add("customize", "copy-source",
                  f'cp -a {shlex.quote(stage)} "$1{os.path.dirname(SOURCE_IN_ROOT)}/"')
        steps.chroot("customize", "configure",
                     f"cmake -S {SOURCE_IN_ROOT} -B {BUILD_IN_ROOT} -DCMAKE_BUILD_TYPE=Release "
                     "-DBUILD_TESTING=OFF -DQUORVANE_BENCHMARKS=OFF")
        steps.chroot("customize", "build", f"cmake --build {BUILD_IN_ROOT} --parallel {jobs}")
        steps.chroot("customize", "package",
                     f"cd {BUILD_IN_ROOT} && cpack -G DEB -B {PACKAGE_IN_ROOT}")
        steps.add("customize", "copy-package",
                  f'cp "$1"{PACKAGE_IN_ROOT}/*.deb {shlex.quote(out)}/')
        made, seconds = mmdebstrap(roots, "build-root", build_root, build_packages, steps,
                                   sources, logs)
        in_root = read(os.path.join(logs, "build-root.packages")).split()
        took = [(step, steps.seconds(step)) for step in ("configure", "build", "package")]
        print(f"build root: minbase and build.txt ({', '.join(build_packages)}): "
              f"{len(in_root)} packages, made in {made:.0f} s; {copied} source files; "
              + ", ".join(f"{step} {t:.1f} s" for step, t in took)
              + f" ({jobs} jobs); {seconds:.0f} s in all")
        remove_root(build_root)
        debs = sorted(os.listdir(out))
        if len(debs) != 1 or not debs[0].endswith(".deb"):
            raise Failure(f"expected one .deb from cpack, found {debs}")
        deb = debs[0]
        depends = subprocess.run(["dpkg-deb", "-f", os.path.join(out, deb), "Depends"],
                                 capture_output=True, text=True).stdout.strip()
        print(f"package: {deb}; Depends: {depends}")

        # The run root: the package and what apt takes for it.
        steps = Steps(logs)
        steps.add("customize", "copy-deb", f'cp {shlex.quote(os.path.join(out, deb))} "$1/tmp/"')
        steps.chroot("customize", "install-deb",
                     f"apt-get install -y --no-install-recommends /tmp/{deb}")
        steps.add("customize", "run-packages",
                  f"chroot \"$1\" dpkg-query -W -f '${{Package}}\\n' > "
                  f"{shlex.quote(os.path.join(logs, 'run-root.packages'))}")
        steps.chroot("customize", "version", "/usr/games/quorvane-guide --version")
        steps.add("customize", "guide-starts",
                  f"{shlex.quote(sys.executable)} -B "
                  f"{shlex.quote(os.path.join(HERE, 'guide_in_root.py'))} \"$1\"")
        made, seconds = mmdebstrap(roots, "run-root", run_root, [], steps, sources, logs)
        installed = new_packages(read(steps.log("install-deb")))
        in_root = read(os.path.join(logs, "run-root.packages")).split()
        print(f"run root: apt-get install --no-install-recommends ./{deb}: "
              f"{len(installed)} new packages: {' '.join(installed)}")
        print(f"run root: {len(in_root)} packages in all; "
              f"/usr/games/quorvane-guide --version: {read(steps.log('version')).strip()}")
        print("run root: the guide started:\n  "
              + "\n  ".join(read(steps.log("guide-starts")).strip().splitlines()))
        print(f"run root: minbase made in {made:.0f} s, the install "
              f"{steps.seconds('install-deb'):.1f} s, the guide "
              f"{steps.seconds('guide-starts'):.1f} s; {seconds:.0f} s in all")
    print(f"fresh roots made, built in, run in and removed in "
          f"{time.monotonic() - started:.0f} s")
    return 0


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[3], file=sys.stderr)
        return 2
    # A termination request still removes both roots.
    for signum in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(signum, lambda n, _f: sys.exit(128 + n))
    try:
        return fresh_root(os.path.abspath(argv[0]), os.path.abspath(argv[1]))
    except Failure as error:
        print(f"FAIL: {error}")
        return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
