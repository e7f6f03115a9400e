#!/usr/bin/python3
"""Two builds of the Windows edition, in two folders, give the same .exe and
the same release zip, byte for byte.

Usage: reproducible.py SOURCE_DIR VERSION EPOCH PICTURES.cpp SPLASH.cpp ICON.ico"""

import hashlib
import os
import subprocess
import sys
import tempfile


def build(folder, source, version, epoch, pictures, splash, icon):
    subprocess.run(["cmake", "-S", os.path.join(source, "src", "win32"), "-B", folder,
                    f"-DCMAKE_TOOLCHAIN_FILE={source}/cmake/mingw-w64-x86_64.cmake",
                    "-DCMAKE_BUILD_TYPE=Release", f"-DQUORVANE_VERSION={version}",
                    f"-DQUORVANE_SOURCE_DATE_EPOCH={epoch}",
                    f"-DQUORVANE_EMBEDDED_PICTURES={pictures}",
                    f"-DQUORVANE_EMBEDDED_SPLASH={splash}", f"-DQUORVANE_ICON_FILE={icon}",
                    f"-DQUORVANE_PYTHON={sys.executable}"],
                   check=True, capture_output=True, timeout=300)
    subprocess.run(["cmake", "--build", folder, "--parallel", "2"], check=True,
                   capture_output=True, timeout=600)
    names = ["quorvane-guide.exe", f"quorvane-guide-{version}-windows-x86_64.zip"]
    return {name: hashlib.sha256(open(os.path.join(folder, name), "rb").read()).hexdigest()
            for name in names}


def main():
    source, version, epoch, *generated = sys.argv[1:]
    with tempfile.TemporaryDirectory(prefix="quorvane-windows-") as tmp:
        # Different folder names, different umask.
        first = build(os.path.join(tmp, "one"), source, version, epoch, *generated)
        os.umask(0o002)
        second = build(os.path.join(tmp, "second-build"), source, version, epoch, *generated)
    for name, digest in first.items():
        print(f"{name}: {digest} / {second[name]}")
    if first != second:
        print("FAIL: the two builds differ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
