#!/usr/bin/env python3
"""The Flatpak manifest, as flatpak-builder reads it.

Usage: flatpak_manifest.py MANIFEST APP_ID

No runtime can be fetched on a build machine without network, so the manifest
is not built; this reads it with `flatpak-builder --show-manifest` and checks
what it asks for: the application id, a Qt 6 runtime and its SDK, the guide's
command, a cmake-ninja build of this source tree with the executable in bin
(where Flatpak looks for the command) and without the tests, and a sandbox
with a display and IPC only: no file system, network or device, and no web
address anywhere.
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile

FINISH_ARGS = ["--socket=wayland", "--socket=fallback-x11", "--share=ipc"]


def main(manifest, app_id):
    # flatpak-builder keeps its state (.flatpak-builder/) in the folder it runs in.
    scratch = tempfile.mkdtemp(prefix="quorvane-flatpak-")
    try:
        result = subprocess.run(["flatpak-builder", "--show-manifest", os.path.abspath(manifest)],
                                capture_output=True, text=True, timeout=60, cwd=scratch)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    if result.returncode != 0:
        print(f"FAIL: flatpak-builder --show-manifest exited with {result.returncode}:\n"
              f"{result.stderr}")
        return 1
    print(result.stdout)
    data = json.loads(result.stdout)
    failures = []

    def expect(what, got, wanted):
        if got != wanted:
            failures.append(f"{what} is {got!r}, not {wanted!r}")

    expect("the id", data.get("id", data.get("app-id")), app_id)
    expect("the runtime", data.get("runtime"), "org.kde.Platform")
    expect("the SDK", data.get("sdk"), "org.kde.Sdk")
    if not str(data.get("runtime-version", "")).startswith("6."):
        failures.append(f"runtime version {data.get('runtime-version')!r} is not a Qt 6 one")
    expect("the command", data.get("command"), "quorvane-guide")
    expect("finish-args", data.get("finish-args"), FINISH_ARGS)
    modules = data.get("modules", [])
    expect("the number of modules", len(modules), 1)
    if modules:
        module = modules[0]
        expect("the build system", module.get("buildsystem"), "cmake-ninja")
        options = module.get("config-opts", [])
        for option in ("-DCMAKE_INSTALL_BINDIR=bin", "-DBUILD_TESTING=OFF"):
            if option not in options:
                failures.append(f"config-opts lack {option}: {options}")
        sources = module.get("sources", [])
        expect("the sources' types", [s.get("type") for s in sources], ["dir"])
        if sources:
            root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(manifest)),
                                                 sources[0].get("path", "")))
            with open(os.path.join(root, "CMakeLists.txt")) as f:
                if "project(quorvane-guide " not in f.read():
                    failures.append(f"the source folder {root} is not the guide's")
    if "://" in result.stdout:
        failures.append("the manifest holds a web address")
    if failures:
        print("FAIL:\n  " + "\n  ".join(failures))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__.strip().splitlines()[2])
    sys.exit(main(sys.argv[1], sys.argv[2]))
