#!/usr/bin/env python3
"""The guide installed under /app runs as a sandbox sees it.

Usage: sandbox_run.py SOURCE_DIR

Builds the program alone (Release, no tests) with the prefix /app and the
executable in bin, as the Flatpak manifest builds it, and installs it into a
staging folder. Then it runs it under bubblewrap on a private desktop (the
end-to-end harness's): /app is that tree, read-only; /usr and /etc are the
system's, read-only; the process has its own pid and network namespaces, a
scratch /tmp, no session bus, and of the host only the X server's socket. It
must show the splash, then the main window, and end with status 0 on Ctrl+Q.
Where bubblewrap cannot make such a sandbox at all (in a chroot whose / is not
a mount point), it says why and skips, before building anything.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import MAIN_TITLE, SPLASH_TITLE, Desktop, check, main, wait_until  # noqa: E402

PREFIX = "/app"


def build_app_tree(source, scratch):
    """The installed tree of a /app build: scratch/stage/app."""
    build, stage = os.path.join(scratch, "build"), os.path.join(scratch, "stage")
    for argv in (["cmake", "-S", source, "-B", build, "-DCMAKE_BUILD_TYPE=Release",
                  "-DBUILD_TESTING=OFF", f"-DCMAKE_INSTALL_PREFIX={PREFIX}",
                  "-DCMAKE_INSTALL_BINDIR=bin"],
                 ["cmake", "--build", build, "--parallel", str(os.cpu_count() or 1)],
                 ["cmake", "--install", build]):
        result = subprocess.run(argv, capture_output=True, text=True,
                                env=dict(os.environ, DESTDIR=stage), timeout=900)
        check(result.returncode == 0, f"{' '.join(argv)} exited with {result.returncode}:\n"
                                      f"{result.stdout[-3000:]}{result.stderr[-3000:]}")
    tree = os.path.join(stage, PREFIX.lstrip("/"))
    check(os.access(os.path.join(tree, "bin", "quorvane-guide"), os.X_OK),
          f"no bin/quorvane-guide under {tree}")
    return tree


def sandbox(tree, display):
    """The bubblewrap command line around the installed program."""
    socket = f"/tmp/.X11-unix/X{display.lstrip(':')}"
    argv = ["bwrap", "--unshare-pid", "--unshare-net", "--die-with-parent",
            "--ro-bind", "/usr", "/usr", "--ro-bind", "/etc", "/etc",
            "--ro-bind", tree, PREFIX,
            "--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp",
            "--dir", "/tmp/.X11-unix", "--bind", socket, socket,
            "--dir", "/tmp/home", "--dir", "/tmp/runtime", "--chmod", "0700", "/tmp/runtime"]
    # The merged /usr's links at the top, as the system has them.
    for name in ("bin", "sbin", "lib", "lib32", "lib64", "libx32"):
        if os.path.islink(f"/{name}"):
            argv += ["--symlink", os.readlink(f"/{name}"), f"/{name}"]
    argv += ["--clearenv", "--setenv", "PATH", f"{PREFIX}/bin:/usr/bin",
             "--setenv", "DISPLAY", display, "--setenv", "HOME", "/tmp/home",
             "--setenv", "XDG_RUNTIME_DIR", "/tmp/runtime", "--setenv", "LANG", "C.UTF-8",
             "--setenv", "DBUS_SESSION_BUS_ADDRESS", "disabled:",
             f"{PREFIX}/bin/quorvane-guide"]
    return argv


def program_in_sandbox(bwrap_pid):
    """(host pid, pid inside the sandbox) of the program under bubblewrap, or None."""
    queue = [bwrap_pid]
    while queue:
        pid = queue.pop(0)
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                argv0 = f.read().split(b"\0")[0].decode()
            with open(f"/proc/{pid}/status") as f:
                nspid = next(line.split()[1:] for line in f if line.startswith("NSpid:"))
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                queue += [int(k) for k in f.read().split()]
        except (OSError, StopIteration):
            continue
        if argv0 == f"{PREFIX}/bin/quorvane-guide":
            return int(nspid[0]), int(nspid[-1])
    return None


def titled(d, title):
    found = [w for w in d.client_list() if d.title(w) == title]
    return found[0] if len(found) == 1 else None


def bubblewrap_refusal():
    """Why bubblewrap cannot make this sandbox's namespaces and mounts here (in a
    chroot whose / is not a mount point: "Failed to make / slave"), or None."""
    probe = subprocess.run(["bwrap", "--unshare-pid", "--unshare-net", "--die-with-parent",
                            "--ro-bind", "/", "/", "--proc", "/proc", "--dev", "/dev",
                            "--tmpfs", "/tmp", "true"],
                           capture_output=True, text=True, timeout=60)
    if probe.returncode == 0:
        return None
    return (probe.stderr.strip().splitlines() or [f"exit status {probe.returncode}"])[-1]


def sandboxed_run(source):
    refusal = bubblewrap_refusal()
    if refusal:
        return skip_row(f"bubblewrap cannot make a sandbox here ({refusal})")
    scratch = tempfile.mkdtemp(prefix="quorvane-sandbox-")
    try:
        started = time.monotonic()
        tree = build_app_tree(source, scratch)
        print(f"built and installed under {PREFIX} in {time.monotonic() - started:.0f} s:",
              " ".join(sorted(os.listdir(tree))))
        with Desktop() as d:
            argv = sandbox(tree, d.env["DISPLAY"])
            app = d.launch(argv[0], wrapper=(), args=argv[1:])

            def alive_and(found):
                check(app.alive(), f"the sandbox exited with {app.proc.returncode}:\n"
                                   f"{app.output()}")
                return found

            splash = wait_until(lambda: alive_and(titled(d, SPLASH_TITLE)), 30, "the splash")
            pids = wait_until(lambda: program_in_sandbox(app.proc.pid), 10, "the program")
            host_pid, inner_pid = pids
            window_pid = d.window_pid(splash)
            print(f"splash 0x{splash:x}: _NET_WM_PID {window_pid}; the program is pid "
                  f"{inner_pid} in the sandbox, {host_pid} outside")
            check(window_pid == inner_pid != host_pid,
                  "the program does not run in a pid namespace of its own")
            for ns in ("pid", "net"):
                check(os.readlink(f"/proc/{host_pid}/ns/{ns}") != os.readlink(f"/proc/self/ns/{ns}"),
                      f"the program shares the {ns} namespace with the test")
            with open(f"/proc/{host_pid}/mountinfo") as f:
                mounts = {line.split()[4]: line.split()[5] for line in f}
            for folder in (PREFIX, "/usr", "/etc"):
                check("ro" in mounts.get(folder, "").split(","),
                      f"{folder} is not mounted read-only in the sandbox: {mounts.get(folder)}")

            main_window = wait_until(lambda: alive_and(titled(d, MAIN_TITLE)), 30,
                                     "the main window")
            wait_until(lambda: (g := d.geometry(main_window)) and g.viewable, 20,
                       "the main window to be viewable")
            wait_until(lambda: d.frame_extents(main_window) is not None, 20,
                       "the main window's frame")
            print(f"main window 0x{main_window:x}: {d.geometry(main_window)}")
            d.focus(main_window)
            d.keys("ctrl+q")
            status = app.wait_exit(20)
            print(f"Ctrl+Q: the sandbox exited with status {status}")
            check(status == 0, f"exit status {status}:\n{app.output()}")
    finally:
        shutil.rmtree(scratch, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main([sandboxed_run]))
