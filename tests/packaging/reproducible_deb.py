#!/usr/bin/env python3
"""A source release and the git checkout it was made from build the same .deb,
byte for byte.

Usage: reproducible_deb.py SOURCE_DIR VERSION RELEASE_DATE

The builds are of the program alone (-DBUILD_TESTING=OFF), and the test checks
that they are: no Qt Test, nothing of the tests, benchmarks or tools.

Copies the source tree (without version control or build trees) into a
folder and makes it a git checkout whose history is the commit that set the
version and two later ones, at fixed times. It configures a Release build
there, builds it, makes the package with cpack and the source release from
it. Then it unpacks the release into a folder of another name, on another
file system where a tmpfs is at hand (/dev/shm), and builds it there, without
git, under another umask (002 for 022), time zone and locale, at another
time. The two packages must be identical: the release records the checkout's
version (VERSION+git.2.HASH) and SOURCE_DATE_EPOCH (its last commit's time),
which every file in the package carries; the version is the program's
--version and sorts after VERSION as dpkg orders them; Installed-Size is the
sum of the files' sizes as dpkg-gencontrol counts them. RelWithDebInfo rather
than Release: its debug information names the source and build folders, and
the build ID that stays in the stripped binaries is hashed over it.

Without the release's record and without git, the package is plain VERSION
and its files carry the release date (midnight UTC); with a packager's
SOURCE_DATE_EPOCH when cpack runs, they carry that time instead.
"""
import calendar
import filecmp
import hashlib
import io
import os
import re
import shutil
import subprocess
import sys
import tarfile
import tempfile
import time

PACKAGER_EPOCH = 1700000000  # 2023-11-14 22:13:20 UTC
# The checkout's history: the commit that sets the version, then two more.
COMMIT_TIMES = (1798000000, 1798100000, 1798200000)

# (umask, environment) of the checkout's build and of the release's.
CHECKOUT = (0o022, {"TZ": "UTC", "LC_ALL": "C"})
RELEASE = (0o002, {"TZ": "XYZ-14", "LC_ALL": "C.UTF-8"})


def ignoring_builds(source):
    """copytree's ignore: version control, Python's caches, and the build trees
    at the top (build*/, out/)."""
    def ignored(folder, names):
        top = os.path.samefile(folder, source)
        return [n for n in names if n in (".git", "__pycache__")
                or (top and (n.startswith("build") or n == "out"))]
    return ignored


def run(argv, **kw):
    result = subprocess.run(argv, capture_output=True, text=True, **kw)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(argv)} exited with {result.returncode}:\n"
                           f"{result.stdout[-3000:]}{result.stderr[-3000:]}")
    return result.stdout


def environment(extra_env):
    env = {k: v for k, v in os.environ.items() if k not in ("SOURCE_DATE_EPOCH", "TZ", "LANG")}
    env.update(extra_env)
    return env


def make_checkout(source, tree):
    """A copy of the source with a git history of its own: the commit that sets
    the version, then two later ones; returns the last one's short hash."""
    shutil.copytree(source, tree, ignore=ignoring_builds(source), symlinks=True)
    git = ["git", "-C", tree, "-c", "user.name=Packaging test", "-c", "user.email=test@invalid",
           "-c", "commit.gpgsign=false"]
    run(git + ["init", "-q"])
    run(git + ["add", "-A"])
    for i, when in enumerate(COMMIT_TIMES):
        env = dict(os.environ, GIT_AUTHOR_DATE=f"@{when} +0000",
                   GIT_COMMITTER_DATE=f"@{when} +0000")
        run(git + ["commit", "-q", "--allow-empty", "-m", f"commit {i}"], env=env)
    return run(git + ["rev-parse", "--short=12", "HEAD"]).strip()


def build_package(tree, umask, extra_env, build_name="build"):
    """Configures, builds and packages the tree; (the .deb, the build folder, the
    environment, the configure output)."""
    env = environment(extra_env)
    build = os.path.join(tree, build_name)
    out = os.path.join(tree, "packages")
    shutil.rmtree(out, ignore_errors=True)
    started = time.monotonic()
    configured = run(["cmake", "-S", tree, "-B", build, "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                      "-DBUILD_TESTING=OFF"], env=env, umask=umask)
    run(["cmake", "--build", build, "--parallel", str(os.cpu_count() or 1)], env=env, umask=umask)
    # -DBUILD_TESTING=OFF is a build of the program alone: no Qt Test, and
    # nothing of the tests, the benchmarks or the tools.
    with open(os.path.join(build, "CMakeCache.txt")) as f:
        if "Qt6Test_DIR" in f.read():
            raise RuntimeError("a build without the tests looked for Qt's Test module")
    extra = [d for d in ("tests", "bench", "tools") if os.path.exists(os.path.join(build, d))]
    if extra:
        raise RuntimeError(f"a build without the tests has {extra} in its tree")
    run(["cpack", "-G", "DEB", "-B", out], cwd=build, env=env, umask=umask)
    debs = [n for n in os.listdir(out) if n.endswith(".deb")]
    if len(debs) != 1:
        raise RuntimeError(f"expected one .deb in {out}, found {debs}")
    found = "; ".join(re.findall(r"^-- ((?:SOURCE_DATE_EPOCH|Version): .*)$", configured, re.M))
    print(f"{tree}: umask {umask:03o}, {extra_env}: built in {time.monotonic() - started:.0f} s; "
          f"{found or 'no SOURCE_DATE_EPOCH or Version line'}")
    return os.path.join(out, debs[0]), build, env


def tmpfs_folder():
    """A writable tmpfs (/dev/shm) to build on, or None."""
    try:
        with open("/proc/mounts") as f:
            mounts = {fields[1]: fields[2] for fields in (line.split() for line in f)}
    except OSError:
        return None
    if mounts.get("/dev/shm") == "tmpfs" and os.access("/dev/shm", os.W_OK | os.X_OK):
        return "/dev/shm"
    return None


def file_system(path):
    with open("/proc/mounts") as f:
        mounts = sorted(((fields[1], fields[2]) for fields in (line.split() for line in f)),
                        key=lambda m: len(m[0]))
    real = os.path.realpath(path)
    return [fs for point, fs in mounts
            if real == point or real.startswith(point.rstrip("/") + "/")][-1]


def counted_size(deb):
    """Installed-Size as dpkg-gencontrol counts it: each regular file's size in KiB,
    rounded up, and 1 KiB for every other entry of the data archive."""
    data = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True,
                          check=True).stdout
    with tarfile.open(fileobj=io.BytesIO(data)) as tar:
        return sum((m.size + 1023) // 1024 if m.isfile() else 1 for m in tar.getmembers())


def field(deb, name):
    return run(["dpkg-deb", "-f", deb, name]).strip()


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def ar_members(path):
    """(header, data) of each ar member of a .deb."""
    with open(path, "rb") as f:
        data = f.read()
    members, offset = [], 8
    while offset < len(data):
        header = data[offset:offset + 60]
        size = int(header[48:58])
        members.append((header, data[offset + 60:offset + 60 + size]))
        offset += 60 + size + size % 2
    return members


def describe_difference(a, b):
    """Where two packages differ: which member, header or contents, and the
    listings when the data differ."""
    rows = []
    for (ha, da), (hb, db) in zip(ar_members(a), ar_members(b)):
        name = ha[:16].decode().strip()
        if ha != hb:
            rows.append(f"ar header of {name}: {ha!r} / {hb!r}")
        if da != db:
            first = next(i for i in range(min(len(da), len(db))) if da[i] != db[i]) \
                if da[:min(len(da), len(db))] != db[:min(len(da), len(db))] else min(len(da), len(db))
            rows.append(f"{name}: {len(da)} / {len(db)} bytes, first difference at byte {first}")
    for deb in (a, b):
        rows.append(run(["dpkg-deb", "-c", deb]))
    return "\n".join(rows)


def member_times(deb):
    """The modification times in the package's data archive, in seconds since 1970."""
    tar = subprocess.run(["dpkg-deb", "--fsys-tarfile", deb], capture_output=True, check=True).stdout
    # The tar headers' mtime fields: 12 octal digits at offset 136 of each 512-byte header.
    times, offset = set(), 0
    while offset + 512 <= len(tar) and tar[offset:offset + 512].strip(b"\0"):
        header = tar[offset:offset + 512]
        times.add(int(header[136:148].strip(b"\0 ") or b"0", 8))
        size = int(header[124:136].strip(b"\0 ") or b"0", 8)
        offset += 512 + (size + 511) // 512 * 512
    return times


def main(argv):
    source, version, release_date = os.path.abspath(argv[0]), argv[1], argv[2]
    release_epoch = calendar.timegm(time.strptime(release_date, "%Y-%m-%d"))
    scratch = tempfile.mkdtemp(prefix="quorvane-repro-")
    shm = tmpfs_folder()
    # The release is built on a tmpfs where there is one: the folders' sizes
    # there are not ext4's.
    elsewhere = tempfile.mkdtemp(prefix="quorvane-repro-", dir=shm) if shm else scratch
    try:
        try:
            checkout = os.path.join(scratch, "one", "quorvane-guide")
            head = make_checkout(source, checkout)
            a, build_a, env_a = build_package(checkout, *CHECKOUT)
            released = os.path.join(scratch, "release")
            run(["cpack", "--config", os.path.join(build_a, "CPackSourceConfig.cmake"),
                 "-B", released], cwd=checkout, env=env_a)
            tarballs = [n for n in os.listdir(released) if n.endswith(".tar.xz")]
            if len(tarballs) != 1:
                raise RuntimeError(f"expected one source release in {released}, found {tarballs}")
            unpacked = os.path.join(elsewhere, "second-folder.x")
            with tarfile.open(os.path.join(released, tarballs[0])) as tar:
                tar.extractall(unpacked, filter="tar") if hasattr(tarfile, "tar_filter") \
                    else tar.extractall(unpacked)
            tree_b = os.path.join(unpacked, os.listdir(unpacked)[0])
            umask, env = RELEASE
            b, build_b, _ = build_package(
                tree_b, umask, dict(env, GIT_CEILING_DIRECTORIES=unpacked), "build.y")
        except RuntimeError as error:
            print(f"FAIL: {error}")
            return 1
        print(f"the checkout built on {file_system(checkout)}, its release on "
              f"{file_system(tree_b)}")
        for deb, made in ((a, "the checkout"), (b, "the release")):
            print(f"sha256 {sha256(deb)}  {os.path.basename(deb)} from {made}")
        failures = []
        if filecmp.cmp(a, b, shallow=False):
            print(f"identical, {os.path.getsize(a)} bytes")
        else:
            print(describe_difference(a, b))
            failures.append("the checkout's and the release's packages differ")
        expected = f"{version}+git.{len(COMMIT_TIMES) - 1}.{head}"
        got = field(a, "Version")
        said = run([os.path.join(build_b, "quorvane-guide"), "--version"]).strip()
        later = subprocess.run(["dpkg", "--compare-versions", got, "gt", version]).returncode == 0
        print(f"Version {got}; the release's program says {said!r}; after {version}: {later}")
        if got != expected or said != f"quorvane-guide {expected}" or not later:
            failures.append(f"version {got!r} (the program: {said!r}), not {expected!r} "
                            f"sorting after {version}")
        times = member_times(a)
        print(f"file times {sorted(times)}, the last commit's {COMMIT_TIMES[-1]}")
        if times != {COMMIT_TIMES[-1]}:
            failures.append(f"the files carry the times {sorted(times)}, not the last commit's "
                            f"{COMMIT_TIMES[-1]}")
        size, counted = field(a, "Installed-Size"), counted_size(a)
        print(f"Installed-Size {size}; the files' sizes give {counted}")
        if size != str(counted):
            failures.append(f"Installed-Size {size}, not the {counted} KiB of the files")

        # Without the release's record or git: the version alone and the release date.
        os.remove(os.path.join(tree_b, "source-release.cmake"))
        try:
            plain, _, _ = build_package(tree_b, umask, dict(env, GIT_CEILING_DIRECTORIES=unpacked),
                                        "build.y")
        except RuntimeError as error:
            print(f"FAIL: {error}")
            return 1
        got, times = field(plain, "Version"), member_times(plain)
        print(f"without the record: Version {got}, file times {sorted(times)}")
        if got != version or times != {release_epoch}:
            failures.append(f"without the record the package is {got!r} with the times "
                            f"{sorted(times)}, not {version!r} of the release date "
                            f"{release_date} ({release_epoch})")
        # A packager's SOURCE_DATE_EPOCH, given when cpack runs, wins.
        out = os.path.join(scratch, "packager")
        run(["cpack", "-G", "DEB", "-B", out], cwd=build_a,
            env=dict(env_a, SOURCE_DATE_EPOCH=str(PACKAGER_EPOCH)))
        times = member_times(os.path.join(out, os.path.basename(a)))
        print(f"with SOURCE_DATE_EPOCH={PACKAGER_EPOCH}: file times {sorted(times)}")
        if times != {PACKAGER_EPOCH}:
            failures.append(f"with SOURCE_DATE_EPOCH={PACKAGER_EPOCH} the files carry "
                            f"{sorted(times)}")
        if failures:
            print("FAIL:\n  " + "\n  ".join(failures))
            return 1
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
        if elsewhere != scratch:
            shutil.rmtree(elsewhere, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__.strip().splitlines()[2])
    sys.exit(main(sys.argv[1:]))
