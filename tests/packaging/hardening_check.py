#!/usr/bin/env python3
"""The built program carries every hardening feature hardening-check knows.

Usage: hardening_check.py EXECUTABLE --library LIBRARY --compiler CXX --flags FLAGS

The executable (the launcher) is checked for each feature; the fortified libc
calls are looked for in the program as a whole, the executable and its private
library, since the launcher alone makes few calls that can be fortified.

What a compiler fortifies differs: GCC turns the launcher's fprintf into
__fprintf_chk, while clang, for which glibc leaves the variadic wrappers out,
keeps it plain. So the check first asks the build's own compiler, with the
build's flags: it compiles a probe with a copy of run-time length into a
buffer of known size and a formatted print, and reads which fortified calls
the object holds. If the compiler fortifies none, the flags do not fortify
anything and the program cannot show it: that is a failure of the build's
flags, and reported as such. Otherwise the program must hold at least one
fortified call.

Control-flow protection is the one feature left out where the toolchain
cannot give it: the linker marks an executable as IBT/SHSTK-protected only if
every object in it is, the C runtime's start file included. Where that start
file carries no such mark (Debian 12's glibc), no program linked with it can
show the feature, so the check is left out there and demanded everywhere else.
"""
import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

PROBE = r"""
#include <cstdio>
#include <cstring>
// A copy whose length is known only at run time, into a buffer of known size,
// and a formatted print: the two kinds of call glibc's fortified headers wrap.
extern "C" int probe(const char *text, std::size_t length) {
    char buffer[32];
    std::memcpy(buffer, text, length);
    std::fprintf(stderr, "%s %d\n", text, buffer[0]);
    return buffer[1];
}
"""


def start_file_has_cet(compiler):
    start = subprocess.run([compiler, "-print-file-name=Scrt1.o"], capture_output=True,
                           text=True).stdout.strip()
    notes = subprocess.run(["readelf", "-n", start], capture_output=True, text=True).stdout
    return "x86 feature: IBT, SHSTK" in notes


def fortified_calls(path):
    """The fortified libc functions (__*_chk) an object or a program calls."""
    symbols = subprocess.run(["readelf", "-s", "-W", path], capture_output=True,
                             text=True, check=True).stdout
    return sorted({m.group(1) for m in re.finditer(r"\b(__\w+_chk)\b", symbols)
                   if m.group(1) != "__stack_chk_fail"})


def compiler_fortifies(compiler, flags):
    """The fortified calls the compiler makes of the probe with the build's flags."""
    scratch = tempfile.mkdtemp(prefix="quorvane-fortify-")
    try:
        source = os.path.join(scratch, "probe.cpp")
        with open(source, "w") as f:
            f.write(PROBE)
        obj = os.path.join(scratch, "probe.o")
        argv = [compiler, *shlex.split(flags), "-c", source, "-o", obj]
        result = subprocess.run(argv, capture_output=True, text=True)
        if result.returncode != 0:
            raise RuntimeError(f"{shlex.join(argv)} failed:\n{result.stderr}")
        return fortified_calls(obj)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("executable")
    parser.add_argument("--library", required=True)
    parser.add_argument("--compiler", required=True)
    parser.add_argument("--flags", default="")
    args = parser.parse_args()

    probe = compiler_fortifies(args.compiler, args.flags)
    print(f"{os.path.basename(args.compiler)} with the build's flags fortifies in the probe:",
          ", ".join(probe) or "nothing")
    if not probe:
        print("FAIL: the build's flags fortify no call (is _FORTIFY_SOURCE set, with the "
              "optimiser on?):", args.flags)
        return 1
    program = {path: fortified_calls(path) for path in (args.executable, args.library)}
    for path, calls in program.items():
        print(f"{os.path.basename(path)} calls:", ", ".join(calls) or "no fortified function")
    if not any(program.values()):
        print("FAIL: the program holds no fortified call")
        return 1

    cmd = ["hardening-check", "--verbose", "--nofortify"]
    if not start_file_has_cet(args.compiler):
        print("the C runtime start file has no IBT/SHSTK mark: control-flow protection not checked")
        cmd.append("--nocfprotection")
    result = subprocess.run(cmd + [args.executable], capture_output=True, text=True)
    print(result.stdout, result.stderr, sep="")
    for feature in ("Position Independent Executable: yes", "Stack protected: yes",
                    "Read-only relocations: yes", "Immediate binding: yes"):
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
