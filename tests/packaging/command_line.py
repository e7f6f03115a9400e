#!/usr/bin/env python3
"""The command line, with and without a display.

Usage: command_line.py EXECUTABLE

--help and --version answer on standard output and exit 0 before anything
else, so also where no display can be opened. Other arguments are named in one
line on standard error. Without a display the guide prints one line, naming
the display it tried (the X display, or the Wayland compositor's socket), or
the platform plugin that is missing, and exits with status 1: no abort, no
core, nothing from the toolkit.
"""
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop, check, main, skip_row, wait_for_main  # noqa: E402

NAME = "quorvane-guide"
NO_DISPLAY = "quorvane-guide: no display: DISPLAY is not set; the guide needs an X11 display " \
             "(or a Wayland session)\n"
NO_COMPOSITOR = f'{NAME}: no Wayland compositor answers at "{{socket}}": the guide needs a ' \
                "running Wayland compositor or an X11 display\n"
# A display number no server listens on (no socket in /tmp/.X11-unix).
DEAD_DISPLAY = next(f":{n}" for n in range(4200, 4300)
                    if not os.path.exists(f"/tmp/.X11-unix/X{n}"))
IGNORED = f'{NAME}: ignoring "x", "-platform", "offscreen": it takes no arguments but ' \
          "--help and --version\n"


def run(executable, args, env_changes):
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                        "XDG_RUNTIME_DIR")}
    env.update(env_changes)
    return subprocess.run([executable, *args], capture_output=True, text=True, env=env,
                          timeout=30)


def version_of(executable):
    out = run(executable, ["--version"], {}).stdout
    return out.split()[-1] if out.startswith(NAME + " ") else "?"


# args, environment, exit status, standard output (a prefix), standard error.
CASES = [
    (["--help"], {}, 0, f"Usage: {NAME} [--help | --version]\n", ""),
    (["--help"], {"DISPLAY": DEAD_DISPLAY}, 0, f"Usage: {NAME} ", ""),
    (["--version"], {}, 0, f"{NAME} VERSION\n", ""),
    (["x", "--version", "--help"], {"DISPLAY": DEAD_DISPLAY}, 0, f"{NAME} VERSION\n", ""),
    ([], {}, 1, "", NO_DISPLAY),
    ([], {"DISPLAY": ""}, 1, "", NO_DISPLAY),
    ([], {"DISPLAY": DEAD_DISPLAY}, 1, "",
     f'{NAME}: cannot open the X display "{DEAD_DISPLAY}": the guide needs a running X11 '
     "display (or a Wayland session)\n"),
    (["x", "-platform", "offscreen"], {}, 1, "", IGNORED + NO_DISPLAY),
    # Only the platform the toolkit is told to use counts: xcb needs the X server.
    ([], {"QT_QPA_PLATFORM": "xcb"}, 1, "", NO_DISPLAY),
    # Wayland: the compositor's socket is named, not the X display; a platform whose
    # plugin is not installed is named, never left to the toolkit's abort.
    ([], {"WAYLAND_DISPLAY": "wayland-q", "XDG_RUNTIME_DIR": "RUNTIME"}, 1, "",
     NO_COMPOSITOR.format(socket="RUNTIME/wayland-q")),
    ([], {"WAYLAND_DISPLAY": "wayland-q", "XDG_RUNTIME_DIR": "RUNTIME", "XDG_SESSION_TYPE": "tty"},
     1, "", NO_COMPOSITOR.format(socket="RUNTIME/wayland-q")),
    ([], {"XDG_SESSION_TYPE": "wayland", "XDG_RUNTIME_DIR": "RUNTIME"}, 1, "",
     NO_COMPOSITOR.format(socket="RUNTIME/wayland-0")),
    ([], {"QT_QPA_PLATFORM": "wayland", "DISPLAY": DEAD_DISPLAY, "XDG_RUNTIME_DIR": "RUNTIME"},
     1, "", NO_COMPOSITOR.format(socket="RUNTIME/wayland-0")),
    # A socket that no compositor listens on any more.
    ([], {"QT_QPA_PLATFORM": "wayland", "WAYLAND_DISPLAY": "RUNTIME/stale"}, 1, "",
     NO_COMPOSITOR.format(socket="RUNTIME/stale")),
    # X11 first where DISPLAY is set, then Wayland: with neither there, the X display.
    ([], {"DISPLAY": DEAD_DISPLAY, "WAYLAND_DISPLAY": "wayland-q", "XDG_RUNTIME_DIR": "RUNTIME"},
     1, "", f'{NAME}: cannot open the X display "{DEAD_DISPLAY}": the guide needs a running X11 '
     "display (or a Wayland session)\n"),
    ([], {"QT_QPA_PLATFORM": "nosuch"}, 1, "",
     f'{NAME}: no platform plugin "nosuch" is installed\n'),
]


def stale_socket(path):
    """A Unix socket left behind: bound, then closed, so nothing listens on it."""
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.bind(path)
    s.close()


def without_a_display(executable):
    version = version_of(executable)
    check(version not in ("?", ""), "no version from --version")
    runtime = tempfile.mkdtemp(prefix="quorvane-cli-")
    stale_socket(os.path.join(runtime, "stale"))
    try:
        cases(executable, version, runtime)
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    help_text = run(executable, ["--help"], {}).stdout
    check("reads and writes no files" in help_text, f"the help does not say so:\n{help_text}")


def cases(executable, version, runtime):
    for args, env, status, out, err in CASES:
        env = {k: v.replace("RUNTIME", runtime) for k, v in env.items()}
        err = err.replace("RUNTIME", runtime)
        out = out.replace("VERSION", version)
        result = run(executable, args, env)
        what = f"{args} with {env or 'no DISPLAY'}"
        check(result.returncode != -signal.SIGABRT and result.returncode >= 0,
              f"{what}: killed by signal {-result.returncode}\n{result.stderr}")
        check(result.returncode == status,
              f"{what}: exit status {result.returncode}, not {status}\n{result.stderr}")
        check(result.stdout.startswith(out) and (out or not result.stdout),
              f"{what}: standard output {result.stdout!r}, wanted {out!r}")
        check(result.stderr == err, f"{what}: standard error {result.stderr!r}, wanted {err!r}")


def wayland_plugin_missing(executable):
    """A compositor's socket there, the Wayland plugin not: hidden in a mount namespace
    of the guide's own (an empty file over it, which the toolkit cannot load either)."""
    plugin = "/usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqwayland-generic.so"
    if os.geteuid() != 0 or not os.path.exists(plugin) or not shutil.which("unshare"):
        return skip_row("needs root, unshare and qt6-wayland's plugin to hide it")
    runtime = tempfile.mkdtemp(prefix="quorvane-cli-")
    listening = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        listening.bind(os.path.join(runtime, "wayland-q"))
        listening.listen(1)
        env = {"WAYLAND_DISPLAY": "wayland-q", "XDG_RUNTIME_DIR": runtime}
        result = run("unshare", ["-m", "sh", "-c", f'mount --bind /dev/null {plugin} && '
                                 f'exec "$0"', executable], env)
        want = f'{NAME}: no platform plugin "wayland" is installed (Debian\'s qt6-wayland ' \
               "holds it)\n"
        check(result.returncode == 1 and result.stderr == want,
              f"Wayland plugin hidden: status {result.returncode}, standard error "
              f"{result.stderr!r}, wanted {want!r}")
    finally:
        listening.close()
        shutil.rmtree(runtime, ignore_errors=True)
    return None


def arguments_change_nothing(executable):
    """With a display, ignored arguments (the toolkit's own -platform among them)
    are named once on stderr and the guide shows its windows as usual."""
    with Desktop() as d:
        app = d.launch(executable, args=["x", "-platform", "offscreen"])
        wait_for_main(d, app)
        ignored = [line for line in app.output().splitlines() if "ignoring" in line]
        check(ignored == [IGNORED.strip()], f"wanted one line about the arguments:\n{app.output()}")


if __name__ == "__main__":
    sys.exit(main([without_a_display, wayland_plugin_missing, arguments_change_nothing]))
