#!/usr/bin/env python3
"""Builds the web edition a second time, in another folder, from the same host
build, and compares the release archives: they must be the same bytes.

    web_release.py WEB_SH HOST_BUILD FIRST_WEB_BUILD
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile


def main(web_sh, host, first):
    archives = glob.glob(os.path.join(first, "quorvane-guide-web-*.tar.xz"))
    if len(archives) != 1:
        print(f"no release archive in {first}: {archives}")
        return 1
    second = tempfile.mkdtemp(prefix="quorvane-web-again-")
    try:
        # Another folder, another umask and time zone.
        env = dict(os.environ, TZ="Pacific/Kiritimati")
        subprocess.run(["bash", "-c", 'umask 077 && exec "$@"', "-", web_sh, "--build", host,
                        os.path.join(second, "build")], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        again = os.path.join(second, "build", os.path.basename(archives[0]))
        with open(archives[0], "rb") as one, open(again, "rb") as two:
            a, b = one.read(), two.read()
        print(f"{os.path.basename(archives[0])}: {len(a)} and {len(b)} bytes")
        if a != b:
            listing = [subprocess.run(["tar", "-tvJf", path], capture_output=True, text=True).stdout
                       for path in (archives[0], again)]
            print("the two builds differ:\n" + listing[0] + "----\n" + listing[1])
            return 1
        return 0
    finally:
        shutil.rmtree(second, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
