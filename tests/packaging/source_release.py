#!/usr/bin/env python3
"""The source release: one .tar.xz of the source alone that builds and passes
the tests that need no display, offline and without git.

Usage: source_release.py BUILD_DIR SOURCE_DIR VERSION SOURCE_DATE_EPOCH

First, made as the README says, from the source top: in a copy of the source
with its build folder inside, `cpack --config build/CPackSourceConfig.cmake`
twice, which makes the release in the build folder, and twice with `-B .`,
which stages it and makes it in the source top. Each second release holds
what the first one does: neither its staging folder nor the first release.

Then it makes the release with `cpack --config BUILD_DIR/CPackSourceConfig.cmake`
into a scratch folder and checks it: exactly one file,
quorvane-guide-VERSION.tar.xz, every entry under quorvane-guide-VERSION/, each
file a file of the source tree with the same bytes but source-release.cmake,
which records VERSION and SOURCE_DATE_EPOCH (the build's), every file git
tracks there (where the source is a checkout), and nothing of a build tree.
Then it unpacks the release into a fresh folder, configures it with the tests
on, builds it and runs CTest without the tests that need a display (label
e2e) or build the source again (label release), with git out of reach: no git
on PATH and GIT_DIR pointing nowhere, and where it runs as root, in namespaces
of its own (unshare): a network namespace, which has no network at all, and a
mount namespace in which every git executable is covered by /dev/null, so
that not even CMake's search of the system folders finds one. Where unshare
cannot make them (in a chroot whose / is not a mount point), it says so and
skips. The unpacked release's build takes its
version and SOURCE_DATE_EPOCH from the record, and its program says that
version.
"""
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from require import skip_row  # noqa: E402


def run(argv, timeout=1200, **kw):
    started = time.monotonic()
    result = subprocess.run(argv, capture_output=True, text=True, timeout=timeout, **kw)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(argv)} exited with {result.returncode}:\n"
                           f"{result.stdout[-4000:]}{result.stderr[-3000:]}")
    return result.stdout, time.monotonic() - started


def tracked_files(source):
    """The files git tracks in the source, or None where it is no checkout."""
    if not shutil.which("git"):
        return None
    result = subprocess.run(["git", "-C", source, "ls-files", "-z"], capture_output=True)
    if result.returncode != 0:
        return None
    return {name for name in result.stdout.decode().split("\0") if name}


def path_without_git(scratch):
    """A PATH on which git is not: the folders of the current PATH that hold no git,
    and a folder of links to everything else in those that do."""
    links = os.path.join(scratch, "bin-without-git")
    os.makedirs(links)
    folders = []
    for folder in os.environ.get("PATH", "/usr/bin:/bin").split(os.pathsep):
        if not folder or not os.path.isdir(folder):
            continue
        if not os.path.exists(os.path.join(folder, "git")):
            folders.append(folder)
            continue
        for name in os.listdir(folder):
            if name != "git" and not os.path.lexists(os.path.join(links, name)):
                os.symlink(os.path.join(folder, name), os.path.join(links, name))
    return os.pathsep.join([links] + folders)


RECORD = "source-release.cmake"


def copy_of_source(source, top):
    """The source tree without version control and build trees, as a checkout
    holds it, at top."""
    def ignored(folder, names):
        at_top = os.path.samefile(folder, source)
        return [n for n in names if n in (".git", "__pycache__")
                or (at_top and (n.startswith("build") or n == "out"))]
    shutil.copytree(source, top, ignore=ignored, symlinks=True)


def release_names(archive):
    with tarfile.open(archive) as tar:
        return sorted(m.name.split("/", 1)[1] for m in tar.getmembers() if "/" in m.name)


def made_from_the_top(source, scratch, env):
    """Releases made twice from the source top, into the build folder and into the
    top itself: the failures."""
    top = os.path.join(scratch, "top")
    copy_of_source(source, top)
    run(["cmake", "-S", ".", "-B", "build", "-DBUILD_TESTING=OFF"], cwd=top, env=env)
    failures = []
    for where, extra, folder in (("the build folder", [], os.path.join(top, "build")),
                                 ("the source top", ["-B", "."], top)):
        listings = []
        for _ in range(2):
            run(["cpack", "--config", "build/CPackSourceConfig.cmake"] + extra, cwd=top, env=env)
            made = [n for n in os.listdir(folder) if n.endswith(".tar.xz")]
            if len(made) != 1:
                failures.append(f"made into {where}: {made} in {folder}, not one release")
                break
            listings.append(release_names(os.path.join(folder, made[0])))
        if len(listings) == 2:
            stray = sorted({n for n in listings[0] + listings[1]
                            if "_CPack_Packages" in n.split("/") or n.endswith(".tar.xz")})
            grown = sorted(set(listings[1]) - set(listings[0]))
            print(f"made twice into {where}: {len(listings[0])} and {len(listings[1])} entries")
            if stray or grown:
                failures.append(f"made twice into {where}, the second release holds "
                                f"{(stray + grown)[:8]}")
    if not os.path.isdir(os.path.join(top, "build", "_CPack_Packages")):
        failures.append("made from the source top, the release was not staged in the build folder")
    return failures


def check_archive(path, source, version, epoch):
    top = f"quorvane-guide-{version}"
    failures = []
    with tarfile.open(path) as tar:
        members = tar.getmembers()
        files = {}
        for m in members:
            if m.name != top and not m.name.startswith(top + "/"):
                failures.append(f"{m.name} is not under {top}/")
                continue
            if m.isfile():
                files[m.name[len(top) + 1:]] = tar.extractfile(m).read()
    record = files.pop(RECORD, b"").decode()
    recorded = dict(re.findall(r'^set\((QUORVANE_RELEASED_\w+) "([^"]*)"\)$', record, re.M))
    wanted = {"QUORVANE_RELEASED_VERSION": version, "QUORVANE_RELEASED_SOURCE_DATE_EPOCH": epoch}
    print(f"{RECORD}: {recorded}")
    if recorded != wanted:
        failures.append(f"the release's {RECORD} records {recorded}, not {wanted}")
    for name, data in sorted(files.items()):
        here = os.path.join(source, name)
        if not os.path.isfile(here):
            failures.append(f"{name} is not a file of the source tree")
            continue
        with open(here, "rb") as f:
            if f.read() != data:
                failures.append(f"{name} differs from the source tree's")
        parts = name.split("/")
        if parts[0].startswith("build") or "CMakeCache.txt" in parts or name.endswith(".deb") \
                or ".git" in parts or "__pycache__" in parts or "_CPack_Packages" in parts \
                or name.endswith(".tar.xz"):
            failures.append(f"{name} does not belong in a source release")
    tracked = tracked_files(source)
    if tracked is not None:
        for name in sorted(tracked - set(files)):
            if os.path.isfile(os.path.join(source, name)):
                failures.append(f"{name} is tracked by git but not in the release")
    for needed in ("CMakeLists.txt", "LICENSE", "README.md", ".clang-format", "tests/require.py"):
        if needed not in files:
            failures.append(f"the release has no {needed}")
    return len(members), sum(len(d) for d in files.values()), failures


def namespaces(gits):
    """The unshare command that runs a command offline with every git covered, or
    None where it cannot run here (printing why): it is tried on `true` first."""
    covers = "".join(f"mount --bind /dev/null {g} && " for g in gits)
    offline = ["unshare", "--net", "--mount", "--", "sh", "-c", f'set -e; {covers}exec "$@"', "sh"]
    probe = subprocess.run(offline + ["true"], capture_output=True, text=True, timeout=60)
    if probe.returncode != 0:
        why = (probe.stderr.strip().splitlines() or [f"exit status {probe.returncode}"])[-1]
        print(f"unshare --net --mount cannot run here ({why})")
        return None
    print("offline: unshare --net (no network) --mount (git covered: "
          f"{', '.join(gits) or 'none installed'})")
    return offline


def main(argv):
    build, source, version, epoch = (os.path.abspath(argv[0]), os.path.abspath(argv[1]),
                                     argv[2], argv[3])
    scratch = tempfile.mkdtemp(prefix="quorvane-source-")
    # The release records the packager's SOURCE_DATE_EPOCH where cpack runs with
    # one; here it is the build's.
    # The unpacked release is tested as a distribution tests it, where a test
    # that needs what is kept out of reach (git) skips: QUORVANE_REQUIRE_ALL unset.
    env = {k: v for k, v in os.environ.items()
           if k not in ("SOURCE_DATE_EPOCH", "QUORVANE_REQUIRE_ALL")}
    try:
        failures = made_from_the_top(source, scratch, env)
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures))
            return 1
        out = os.path.join(scratch, "release")
        run(["cpack", "--config", os.path.join(build, "CPackSourceConfig.cmake"), "-B", out],
            cwd=scratch, env=env)
        made = sorted(n for n in os.listdir(out) if os.path.isfile(os.path.join(out, n)))
        expected = f"quorvane-guide-{version}.tar.xz"
        if made != [expected]:
            print(f"FAIL: cpack made {made}, not [{expected!r}]")
            return 1
        archive = os.path.join(out, expected)
        entries, unpacked, failures = check_archive(archive, source, version, epoch)
        print(f"{expected}: {os.path.getsize(archive)} bytes, {entries} entries, "
              f"{unpacked} bytes of files")
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures[:40]))
            return 1

        fresh = os.path.join(scratch, "fresh")
        os.makedirs(fresh)
        with tarfile.open(archive) as tar:
            tar.extractall(fresh, filter="tar") if hasattr(tarfile, "tar_filter") \
                else tar.extractall(fresh)
        tree = os.path.join(fresh, f"quorvane-guide-{version}")
        tree_build = os.path.join(tree, "build")
        env.update(PATH=path_without_git(scratch), GIT_DIR=os.path.join(scratch, "no-git"),
                   GIT_CEILING_DIRECTORIES=fresh)
        offline = []
        if os.geteuid() == 0 and shutil.which("unshare"):
            gits = sorted({os.path.realpath(p) for p in (shutil.which("git"), "/usr/bin/git",
                                                         "/bin/git", "/usr/local/bin/git")
                           if p and os.path.isfile(p)})
            offline = namespaces(gits)
            if offline is None:
                # Without them nothing shows that the build needs no network and
                # finds no git: a weaker build proves nothing.
                return skip_row("unshare cannot make the offline namespaces here")
        else:
            print("not root: built with the network there, and git only off PATH")
        if shutil.which("git", path=env["PATH"]):
            print("FAIL: git is still on the PATH given to the build")
            return 1
        jobs = str(os.cpu_count() or 1)
        configured, seconds = run(offline + ["cmake", "-S", tree, "-B", tree_build,
                                             "-DBUILD_TESTING=ON"], env=env)
        found = re.findall(r"^-- ((?:SOURCE_DATE_EPOCH|Version): .*)$", configured, re.M)
        print(f"configured in {seconds:.0f} s: {'; '.join(found)}")
        if found != [f"SOURCE_DATE_EPOCH: {epoch} (from the source release)",
                     f"Version: {version} (from the source release)"]:
            print(f"FAIL: the unpacked release did not take SOURCE_DATE_EPOCH {epoch} and "
                  f"version {version} from its {RECORD}")
            return 1
        _, seconds = run(offline + ["cmake", "--build", tree_build, "--parallel", jobs], env=env)
        print(f"built in {seconds:.0f} s")
        said, _ = run([os.path.join(tree_build, "quorvane-guide"), "--version"], env=env)
        if said != f"quorvane-guide {version}\n":
            print(f"FAIL: the release's program says {said!r}, not version {version}")
            return 1
        # The web edition's tests serve it on 127.0.0.1, which a namespace with
        # no network has not; the Windows edition's run on a desktop, as the
        # e2e tests do, or build it again.
        tested, seconds = run(offline + ["ctest", "--test-dir", tree_build,
                                         "-LE", "e2e|release|web|windows",
                                         "--output-on-failure", "--parallel", jobs,
                                         "--timeout", "600"], env=env)
        lines = tested.splitlines()
        start = next((i for i, line in enumerate(lines) if "tests passed" in line), len(lines))
        print(f"CTest in {seconds:.0f} s, in the unpacked release:")
        print("\n".join(line for line in lines if " Test " in line))
        print("\n".join(lines[start:start + 3]))
        return 0
    except RuntimeError as error:
        print(f"FAIL: {error}")
        return 1
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__.strip().splitlines()[2])
    sys.exit(main(sys.argv[1:]))
