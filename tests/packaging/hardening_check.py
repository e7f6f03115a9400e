#!/usr/bin/env python3
"""The built executable carries every hardening feature hardening-check knows.

Usage: hardening_check.py EXECUTABLE [--skip REASON]

Control-flow protection is the one exception, and only where the toolchain
cannot give it: the linker marks an executable as IBT/SHSTK-protected only if
every object in it is, the C runtime's start file included. Where that start
file carries no such mark (Debian 12's glibc), no program linked with it can
show the feature, so the check is left out there and demanded everywhere else.
"""
import subprocess
import sys

SKIP = 77


def start_file_has_cet():
    start = subprocess.run(["gcc", "-print-file-name=Scrt1.o"], capture_output=True,
                           text=True).stdout.strip()
    notes = subprocess.run(["readelf", "-n", start], capture_output=True, text=True).stdout
    return "x86 feature: IBT, SHSTK" in notes


def main():
    if len(sys.argv) >= 3 and sys.argv[2] == "--skip":
        print("skipped:", " ".join(sys.argv[3:]))
        return SKIP
    exe = sys.argv[1]
    args = ["hardening-check", "--verbose"]
    if not start_file_has_cet():
        print("the C runtime start file has no IBT/SHSTK mark: control-flow protection not checked")
        args.append("--nocfprotection")
    result = subprocess.run(args + [exe], capture_output=True, text=True)
    print(result.stdout, result.stderr, sep="")
    for feature in ("Position Independent Executable: yes", "Stack protected: yes",
                    "Fortify Source functions: yes", "Read-only relocations: yes",
                    "Immediate binding: yes"):
        if feature not in result.stdout:
            print("FAIL: missing", feature)
            return 1
    if result.returncode != 0:
        print("FAIL: hardening-check exited with", result.returncode)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
