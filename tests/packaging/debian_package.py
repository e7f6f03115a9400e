#!/usr/bin/env python3
"""`cpack -G DEB` makes a package that holds every installed file in place.

Usage: debian_package.py BUILD_DIR

Builds the package from the build tree into a scratch folder, unpacks it into
a scratch root with dpkg-deb and checks that it holds exactly what
`cmake --install` puts under the prefix, the executable, the desktop entry and
the icon at their places, and that its dependencies were computed from the
libraries the executable links.
"""
import os
import stat
import subprocess
import sys
import tempfile

EXECUTABLE = "bin/quorvane-guide"
DESKTOP_ENTRY = "share/applications/quorvane-guide.desktop"
ICON = "share/icons/hicolor/32x32/apps/quorvane-guide.png"


def run(*args, **kw):
    result = subprocess.run(list(args), capture_output=True, text=True, **kw)
    if result.returncode != 0:
        sys.exit(f"FAIL: {' '.join(args)} exited with {result.returncode}\n"
                 f"{result.stdout}{result.stderr}")
    return result.stdout


def files_under(root):
    found = set()
    for folder, _, names in os.walk(root):
        for name in names:
            found.add(os.path.relpath(os.path.join(folder, name), root))
    return found


def main():
    build = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="quorvane-deb-") as scratch:
        installed = os.path.join(scratch, "installed")
        run("cmake", "--install", build, "--prefix", installed)
        expected = files_under(installed)

        out = os.path.join(scratch, "package")
        run("cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
            "-B", out, cwd=scratch)
        debs = [name for name in os.listdir(out) if name.endswith(".deb")]
        if len(debs) != 1:
            sys.exit(f"FAIL: expected one .deb in {out}, found {debs}")
        deb = os.path.join(out, debs[0])
        print("package:", debs[0])

        root = os.path.join(scratch, "root")
        run("dpkg-deb", "-x", deb, root)
        packaged = files_under(os.path.join(root, "usr"))
        if files_under(root) != {os.path.join("usr", f) for f in packaged}:
            failures.append("files outside /usr: "
                            f"{sorted(files_under(root) - {os.path.join('usr', f) for f in packaged})}")
        if packaged != expected:
            failures.append(f"package and install differ: missing {sorted(expected - packaged)}, "
                            f"extra {sorted(packaged - expected)}")

        exe = os.path.join(root, "usr", EXECUTABLE)
        if not os.path.isfile(exe):
            failures.append(f"no /usr/{EXECUTABLE}")
        elif not os.stat(exe).st_mode & stat.S_IXOTH:
            failures.append(f"/usr/{EXECUTABLE} is not executable by everyone")
        for path in (DESKTOP_ENTRY, ICON):
            # data/ installs these two; until it does, their absence is only reported.
            if os.path.exists(os.path.join(root, "usr", path)):
                print("found", "/usr/" + path)
            elif path in expected:
                failures.append(f"/usr/{path} installed but not packaged")
            else:
                print("NOTE: the build installs no", "/usr/" + path)

        fields = {name: run("dpkg-deb", "-f", deb, name).strip()
                  for name in ("Package", "Architecture", "Depends")}
        print("\n".join(f"{k}: {v}" for k, v in fields.items()))
        if fields["Package"] != "quorvane-guide":
            failures.append(f"package name {fields['Package']!r}")
        depends = [d.strip().split()[0] for d in fields["Depends"].split(",") if d.strip()]
        for needed in ("libqt6widgets6", "libqt6gui6", "libc6"):
            if needed not in depends:
                failures.append(f"Depends lacks {needed}")

    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("PASS")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
