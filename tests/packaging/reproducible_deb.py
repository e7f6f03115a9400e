#!/usr/bin/env python3
"""Two builds of one source give the same .deb, byte for byte.

Usage: reproducible_deb.py SOURCE_DIR RELEASE_DATE

The builds are of the program alone (-DBUILD_TESTING=OFF), and the test checks
that they are: no Qt Test, nothing of the tests, benchmarks or tools.

Copies the source tree (without version control or build trees, as a source
release holds it) into two folders of different names, and in each configures
a Release build, builds it and makes the package with cpack, under different
umasks (022 and 002), time zones and locales, at different times. The two
packages must be identical. RelWithDebInfo rather than Release: its debug
information names the source and build folders, and the build ID that stays
in the stripped binaries is hashed over it. With no git history and no SOURCE_DATE_EPOCH, every
file in the package carries the release date (midnight UTC); run again with a
packager's SOURCE_DATE_EPOCH, cpack gives the files that time instead.
"""
import calendar
import filecmp
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

PACKAGER_EPOCH = 1700000000  # 2023-11-14 22:13:20 UTC

# (folder, umask, environment) of the two builds.
BUILDS = (
    ("one", 0o022, {"TZ": "UTC", "LC_ALL": "C"}),
    ("second-folder.x", 0o002, {"TZ": "XYZ-14", "LC_ALL": "C.UTF-8"}),
)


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


def build_package(source, folder, umask, extra_env):
    tree = os.path.join(folder, "quorvane-guide")
    shutil.copytree(source, tree, ignore=ignoring_builds(source), symlinks=True)
    env = {k: v for k, v in os.environ.items() if k not in ("SOURCE_DATE_EPOCH", "TZ")}
    env.update(extra_env)
    env.pop("LANG", None)
    build = os.path.join(tree, "build")
    out = os.path.join(tree, "packages")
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
    epoch_line = re.search(r"SOURCE_DATE_EPOCH: .*", configured)
    print(f"{folder}: umask {umask:03o}, {extra_env}: built in {time.monotonic() - started:.0f} s; "
          f"{epoch_line.group(0) if epoch_line else 'no SOURCE_DATE_EPOCH line'}")
    return os.path.join(out, debs[0]), build, env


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
    source, release_date = os.path.abspath(argv[0]), argv[1]
    release_epoch = calendar.timegm(time.strptime(release_date, "%Y-%m-%d"))
    scratch = tempfile.mkdtemp(prefix="quorvane-repro-")
    try:
        made = []
        for folder, umask, env in BUILDS:
            os.makedirs(os.path.join(scratch, folder))
            try:
                made.append(build_package(source, os.path.join(scratch, folder), umask, env))
            except RuntimeError as error:
                print(f"FAIL: {error}")
                return 1
        (a, build_a, env_a), (b, _, _) = made
        for deb in (a, b):
            print(f"sha256 {sha256(deb)}  {os.path.relpath(deb, scratch)}")
        if not filecmp.cmp(a, b, shallow=False):
            print("FAIL: the two packages differ\n" + describe_difference(a, b))
            return 1
        print(f"PASS: identical, {os.path.getsize(a)} bytes")

        times = member_times(a)
        if times != {release_epoch}:
            print(f"FAIL: the files carry the times {sorted(times)}, not the release date "
                  f"{release_date} ({release_epoch})")
            return 1
        print(f"every file carries the release date {release_date} ({release_epoch})")
        # A packager's SOURCE_DATE_EPOCH, given when cpack runs, wins.
        out = os.path.join(scratch, "packager")
        run(["cpack", "-G", "DEB", "-B", out], cwd=build_a,
            env=dict(env_a, SOURCE_DATE_EPOCH=str(PACKAGER_EPOCH)))
        deb = os.path.join(out, os.path.basename(a))
        times = member_times(deb)
        if times != {PACKAGER_EPOCH}:
            print(f"FAIL: with SOURCE_DATE_EPOCH={PACKAGER_EPOCH} the files carry {sorted(times)}")
            return 1
        print(f"with SOURCE_DATE_EPOCH={PACKAGER_EPOCH}, every file carries that time")
        return 0
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[2])
    sys.exit(main(sys.argv[1:]))
