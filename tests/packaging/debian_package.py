#!/usr/bin/env python3
"""The Debian package from `cpack -G DEB`, as a distribution and a desktop see it.

Usage: debian_package.py BUILD_DIR

Builds the package once into a scratch folder and unpacks it with `dpkg -x`,
then checks:
- contents: exactly what `cmake --install` puts under the prefix for the
  program's files and the Debian-only ones (the components guide and debian),
  each file at its place; a plain `cmake --install` puts no Debian-only file
  anywhere, and the release notes (NEWS) and the licence instead; the executable and its private library stripped, the dependencies computed from the
  libraries the executable links plus the interface font and the toolkit's
  platform plugins;
- lintian: no error and no warning at -EvIL +pedantic;
- the metadata: appstreamcli, desktop-file-validate and man on the installed
  files, with the ids, names and versions agreeing: the package's version is
  the program's, a release's or a later commit's (1.1.0+git.3.HASH), and the
  release is the first of the release notes, of the AppStream releases and,
  below the later commit's own entry, of the changelog;
- the icons: every size, each crisp (whole multiples of the 32 px icon in
  uniform blocks, the other sizes with no colour outside its palette);
- an installed run: the guide started from the unpacked root shows its
  windows, the main one with the whole icon set and the class the desktop
  entry names, and ends the start-up notification.
"""
import gzip
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from harness import Desktop, check, main, wait_for_main, wait_for_splash, wait_until  # noqa: E402
from Xlib import X, display as xdisplay  # noqa: E402

APP_ID = "org.quorvane.guide"
EXECUTABLE = "usr/games/quorvane-guide"
DOC = "usr/share/doc/quorvane-guide"
DESKTOP_ENTRY = f"usr/share/applications/{APP_ID}.desktop"
METAINFO = f"usr/share/metainfo/{APP_ID}.metainfo.xml"
MAN_PAGE = "usr/share/man/man6/quorvane-guide.6.gz"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
ICON = "usr/share/icons/hicolor/{0}x{0}/apps/" + APP_ID + ".png"
PLACED = [EXECUTABLE, DESKTOP_ENTRY, METAINFO, MAN_PAGE, f"{DOC}/copyright",
          f"{DOC}/changelog.gz"] + [ICON.format(size) for size in ICON_SIZES]


def run(*args, ok=(0,), **kw):
    result = subprocess.run(list(args), capture_output=True, text=True, **kw)
    check(result.returncode in ok, f"{' '.join(args)} exited with {result.returncode}\n"
                                   f"{result.stdout}{result.stderr}")
    return result


def files_under(root):
    return {os.path.relpath(os.path.join(folder, name), root)
            for folder, _, names in os.walk(root) for name in names}


class Package:
    """The package built and unpacked once, for every check."""
    _made = None

    def __init__(self, build):
        self.scratch = tempfile.mkdtemp(prefix="quorvane-deb-")
        self.installed = os.path.join(self.scratch, "installed")
        for component in ("guide", "debian"):
            run("cmake", "--install", build, "--prefix", self.installed, "--component", component)
        self.plain = os.path.join(self.scratch, "plain")
        run("cmake", "--install", build, "--prefix", self.plain)
        out = os.path.join(self.scratch, "package")
        run("cpack", "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"),
            "-B", out, cwd=self.scratch)
        debs = [name for name in os.listdir(out) if name.endswith(".deb")]
        check(len(debs) == 1, f"expected one .deb in {out}, found {debs}")
        self.deb = os.path.join(out, debs[0])
        self.root = os.path.join(self.scratch, "root")
        run("dpkg", "-x", self.deb, self.root)
        self.version = run(self.path(EXECUTABLE), "--version").stdout.split()[-1]
        # The release's version, or a later commit's with its distance from it
        # (1.1.0+git.3.HASH, or +git.HASH from a shallow clone).
        release = re.fullmatch(r"(\d+(?:\.\d+)+)(?:\+git\.(?:\d+\.)?[0-9a-f]{7,40})?",
                               self.version)
        check(release is not None, f"--version says {self.version!r}, no version of a release "
                                   f"or of a commit after one")
        self.release = release.group(1)

    def path(self, relative):
        return os.path.join(self.root, relative)

    def text(self, relative):
        opener = gzip.open if relative.endswith(".gz") else open
        with opener(self.path(relative), "rt", encoding="utf-8") as f:
            return f.read()

    @classmethod
    def of(cls, build):
        if cls._made is None:
            cls._made = Package(build)
        return cls._made


def rgba(path):
    """(width, height, [(r, g, b, a), ...]) of a PNG file, through ImageMagick."""
    size = run("identify", "-format", "%w %h", path).stdout.split()
    width, height = int(size[0]), int(size[1])
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True,
                          check=True).stdout
    pixels = [tuple(data[i:i + 4]) for i in range(0, len(data), 4)]
    check(len(pixels) == width * height, f"{path}: {len(pixels)} pixels for {width}x{height}")
    return width, height, pixels


def contents(build):
    package = Package.of(build)
    print("package:", os.path.basename(package.deb))
    expected = {os.path.join("usr", f) for f in files_under(package.installed)}
    packaged = files_under(package.root)
    check(packaged == expected, f"package and install differ: missing "
                                f"{sorted(expected - packaged)}, extra {sorted(packaged - expected)}")
    for relative in PLACED:
        check(relative in packaged, f"no /{relative} in the package")
    # Installed for any distribution: the program's files and the upstream notes,
    # none of the Debian-only files.
    plain = files_under(package.plain)
    debian_only = {"share/lintian/overrides/quorvane-guide", "share/doc/quorvane-guide/copyright",
                   "share/doc/quorvane-guide/changelog.gz"}
    check(not plain & debian_only, f"a plain install has Debian-only files: {sorted(plain & debian_only)}")
    expected_plain = ({f[len("usr/"):] for f in packaged} - debian_only) | {
        "share/doc/quorvane-guide/NEWS", "share/doc/quorvane-guide/LICENSE"}
    check(plain == expected_plain,
          f"a plain install differs from the package but the Debian files: missing "
          f"{sorted(expected_plain - plain)}, extra {sorted(plain - expected_plain)}")
    exe = package.path(EXECUTABLE)
    check(os.stat(exe).st_mode & 0o111 == 0o111, f"/{EXECUTABLE} is not executable by everyone")
    objects = []
    for relative in sorted(packaged):
        with open(package.path(relative), "rb") as f:
            if f.read(4) == b"\x7fELF":
                objects.append(relative)
    check(EXECUTABLE in objects and len(objects) >= 2,
          f"the executable and its private library are not both there: {objects}")
    for relative in objects:
        sections = run("readelf", "-S", "-W", package.path(relative)).stdout
        check(".debug_info" not in sections and ".symtab" not in sections,
              f"/{relative} is not stripped")
    fields = {name: run("dpkg-deb", "-f", package.deb, name).stdout.strip()
              for name in ("Package", "Version", "Section", "Depends", "Recommends", "Description")}
    print("\n".join(f"{k}: {v}" for k, v in fields.items()))
    check(fields["Package"] == "quorvane-guide", f"package name {fields['Package']!r}")
    check(fields["Version"] == package.version,
          f"package version {fields['Version']!r}, the program says {package.version!r}")
    # The section and the layout agree: games, with the executable in /usr/games.
    check(fields["Section"] == "games", f"section {fields['Section']!r}")
    depends, recommends = ([d.strip().split()[0] for d in fields[name].split(",") if d.strip()]
                           for name in ("Depends", "Recommends"))
    # libqt6gui6 holds the X11 platform plugin; the Wayland one is only recommended.
    for needed in ("libqt6widgets6", "libqt6gui6", "libxcb1", "libxcb-randr0", "libc6",
                   "fonts-dejavu-core"):
        check(needed in depends, f"Depends lacks {needed}: {depends}")
    check("qt6-wayland" in recommends and "qt6-wayland" not in depends,
          f"qt6-wayland is not a Recommends alone: Depends {depends}, Recommends {recommends}")
    check("qt6-qpa-plugins" not in depends + recommends,
          "the package names qt6-qpa-plugins, the VNC plugin's package")
    check(not re.search(r";\S", fields["Description"]),
          "the description holds a joined CMake list")


def lintian(build):
    package = Package.of(build)
    result = run("lintian", "-EvIL", "+pedantic", "--color", "never", package.deb, ok=(0, 1, 2))
    print(result.stdout, end="")
    tags = [line for line in result.stdout.splitlines() if re.match(r"[A-Z]: ", line)]
    bad = [line for line in tags if line[0] in "EW"]
    check(not bad and result.returncode == 0,
          f"lintian exited with {result.returncode}:\n" + "\n".join(bad) + result.stderr)


def metadata(build):
    package = Package.of(build)
    # AppStream: the one notice Debian 12's appstreamcli gives is that it does
    # not know <developer> yet (it reads <developer_name>, which is there too).
    result = run("appstreamcli", "validate", "--no-net", "--pedantic", "--no-color",
                 package.path(METAINFO), ok=(0, 1, 3))
    issues = [line for line in result.stdout.splitlines() if re.match(r"[EWIP]: ", line)]
    check(result.returncode == 0 and all(re.match(r"I: \S+ unknown-tag developer$", line)
                                         for line in issues),
          f"appstreamcli validate:\n{result.stdout}{result.stderr}")
    metainfo = package.text(METAINFO)
    for wanted in (f"<id>{APP_ID}</id>", f'<launchable type="desktop-id">{APP_ID}.desktop<',
                   "<binary>quorvane-guide</binary>", "<developer ", '<content_rating type="oars',
                   f'<release version="{package.release}" date="'):
        check(wanted in metainfo, f"the metainfo lacks {wanted}")

    # A store page's needs: a colour for each scheme, the controls, the screen.
    component = ET.fromstring(metainfo)
    schemes = {c.get("scheme_preference"): c.text for c in component.findall("branding/color")
               if c.get("type") == "primary"}
    check(set(schemes) == {"light", "dark"} and all(re.fullmatch(r"#[0-9a-f]{6}", v)
                                                   for v in schemes.values()),
          f"branding colours {schemes}")
    controls = {c.text for c in component.findall("supports/control")}
    check(controls == {"keyboard", "pointing"}, f"supported controls {controls}")
    lengths = display_lengths(metainfo)
    check(set(lengths) == {"shortest", "longest"}, f"display lengths {lengths}")

    result = run("desktop-file-validate", package.path(DESKTOP_ENTRY))
    check(not result.stdout.strip(), f"desktop-file-validate:\n{result.stdout}")
    lines = package.text(DESKTOP_ENTRY).splitlines()
    entry = dict(line.split("=", 1) for line in lines[1:] if line)
    for key, value in (("Name", "Quorvane Strategy Guide"), ("Exec", "quorvane-guide"),
                       ("TryExec", "quorvane-guide"), ("Icon", APP_ID),
                       ("Categories", "Game;RolePlaying;"), ("StartupNotify", "true"),
                       ("StartupWMClass", APP_ID)):
        check(entry.get(key) == value, f"desktop entry {key}={entry.get(key)!r}, not {value!r}")
    for key in ("GenericName", "Comment", "Keywords"):
        check(entry.get(key), f"the desktop entry has no {key}")
    check(os.path.isfile(package.path(os.path.join("usr/games", entry["Exec"]))),
          "the desktop entry's command is not in /usr/games")

    result = subprocess.run(["man", "--warnings", "-l", "-Tutf8", package.path(MAN_PAGE)],
                            capture_output=True, text=True, env=dict(os.environ, MANWIDTH="80"))
    check(result.returncode == 0 and not result.stderr,
          f"man --warnings exited with {result.returncode}:\n{result.stderr}")
    page = re.sub(r".\x08", "", result.stdout)
    for wanted in ("strategy guide", "reads and writes no", "--version"):
        check(wanted in " ".join(page.split()), f"the manual page does not say {wanted!r}")
    found = run("man", "-w", "-M", package.path("usr/share/man"), "6", "quorvane-guide").stdout
    check(found.strip() == package.path(MAN_PAGE), f"man -w found {found!r}")

    changelog = package.text(f"{DOC}/changelog.gz")
    check(changelog.startswith(f"quorvane-guide ({package.version}) "),
          f"the changelog's first entry is not version {package.version}")
    # A later commit's build starts the changelog with its own version; the
    # entry below it, or the first one of a release, is the release's.
    released = re.findall(r"^quorvane-guide \(([^)]+)\) ", changelog, re.M)
    check(released[1 if package.version != package.release else 0] == package.release,
          f"the changelog's versions {released[:2]} do not name release {package.release}")
    # The release notes' first entry and the metainfo's first release: this
    # release, on one date.
    with open(os.path.join(Package.of(build).plain, "share/doc/quorvane-guide/NEWS")) as f:
        news = f.read()
    release = re.search(r'<release version="([^"]+)" date="([^"]+)"', metainfo)
    first = re.search(r"^(\S+) \((\d{4}-\d\d-\d\d)\)$", news, re.M)
    check(release.group(1) == package.release,
          f"the metainfo's first release is {release.group(1)}, not {package.release}")
    check(first is not None and first.groups() == (package.release, release.group(2)),
          f"NEWS's first entry {first and first.groups()} is not version {package.release} "
          f"of {release.group(2)}")
    copyright_file = package.text(f"{DOC}/copyright")
    check(copyright_file.startswith("Format: https://www.debian.org/doc/packaging-manuals/"
                                    "copyright-format/1.0/\n"), "copyright is not machine-readable")
    check("Copyright: 2026 the Quorvane Strategy Guide developers\n" in copyright_file,
          "copyright names no holder")


def icons(build):
    package = Package.of(build)
    width, height, base = rgba(package.path(ICON.format(32)))
    check((width, height) == (32, 32), f"the 32 px icon is {width}x{height}")
    check(all(p[3] == 255 for p in base), "the 32 px icon is not opaque")
    palette = set(base)
    for size in ICON_SIZES:
        width, height, pixels = rgba(package.path(ICON.format(size)))
        check((width, height) == (size, size), f"the {size} px icon is {width}x{height}")
        if size % 32 == 0:
            k = size // 32
            for i, p in enumerate(pixels):
                x, y = i % size, i // size
                check(p == base[(y // k) * 32 + x // k],
                      f"{size} px: pixel {x},{y} is {p}, not its {k}x{k} block's colour")
        else:
            for i, p in enumerate(pixels):
                check(p[3] == 0 or p in palette,
                      f"{size} px: pixel {i % size},{i // size} is {p}, outside the palette")
            check(any(p[3] for p in pixels), f"the {size} px icon is empty")


def icon_images(values):
    """{(width, height): [ARGB, ...]} of a _NET_WM_ICON property's values."""
    values, images = values or [], {}
    while len(values) >= 2:
        w, h = values[0], values[1]
        images[(w, h)] = values[2:2 + w * h]
        values = values[2 + w * h:]
    return images


class StartupMessages:
    """Start-up notification messages (_NET_STARTUP_INFO) sent to the root window,
    read on a connection of the test's own."""

    def __init__(self, desktop):
        self.display = xdisplay.Display(desktop.env["DISPLAY"])
        self.display.screen().root.change_attributes(event_mask=X.PropertyChangeMask)
        self.display.sync()
        self.messages, self._partial = [], b""

    def read(self):
        while self.display.pending_events() or select.select([self.display.fileno()], [], [], 0)[0]:
            event = self.display.next_event()
            if event.type != X.ClientMessage or self.display.get_atom_name(
                    event.client_type) not in ("_NET_STARTUP_INFO_BEGIN", "_NET_STARTUP_INFO"):
                continue
            self._partial += bytes(event.data[1])
            if b"\0" in self._partial:
                self.messages.append(self._partial.split(b"\0")[0].decode(errors="replace"))
                self._partial = b""
        return self.messages

    def close(self):
        self.display.close()


def display_lengths(metainfo):
    """{side: logical pixels} of the metainfo's required display lengths."""
    return {d.get("side", "shortest"): int(d.text)
            for d in ET.fromstring(metainfo).findall("requires/display_length")
            if d.get("compare") == "ge"}


def installed_run(build):
    """The guide from the unpacked package shows its splash, without the icon, then
    its main window, which carries the installed icons and the entry's class, and
    ends the start-up notification that a launcher began (StartupNotify=true)."""
    package = Package.of(build)
    with Desktop() as d:
        startup = StartupMessages(d)
        startup_id = "quorvane-test-1_TIME0"
        d.env["DESKTOP_STARTUP_ID"] = startup_id
        app = d.launch(package.path(EXECUTABLE))
        splash = wait_for_splash(d, app)
        # openbox writes its own default icon into a window that has none.
        splash_icons = icon_images(d.cardinals(splash, "_NET_WM_ICON"))
        window = wait_for_main(d, app)
        # The window with its frame fits the display the metainfo requires.
        frame = d.geometry(d.frame_window(window))
        lengths = display_lengths(package.text(METAINFO))
        print(f"main window with its frame: {frame.width} x {frame.height}; required display "
              f"lengths {lengths}")
        check(min(frame.width, frame.height) <= lengths["shortest"]
              and max(frame.width, frame.height) <= lengths["longest"],
              f"the framed main window ({frame}) does not fit a display of {lengths}")
        check(d.prop(window, "WM_CLASS") == f'"quorvane-guide", "{APP_ID}"',
              f"WM_CLASS {d.prop(window, 'WM_CLASS')}")
        carried = icon_images(d.cardinals(window, "_NET_WM_ICON"))
        check(sorted(carried) == [(s, s) for s in ICON_SIZES],
              f"the window's icon sizes are {sorted(carried)}")
        for size in ICON_SIZES:
            _, _, pixels = rgba(package.path(ICON.format(size)))
            argb = [(a << 24) | (r << 16) | (g << 8) | b for r, g, b, a in pixels]
            check(carried[(size, size)] == argb,
                  f"the window's {size} px icon differs from the installed file")
            check(splash_icons.get((size, size)) != argb, f"the splash has the {size} px icon")
        removed = f"remove: ID={startup_id}"
        try:
            wait_until(lambda: removed in startup.read(), 10, "the start-up notification's end")
        finally:
            startup.close()
        app.end()


def cleanup():
    if Package._made is not None:
        shutil.rmtree(Package._made.scratch, ignore_errors=True)


if __name__ == "__main__":
    try:
        status = main([contents, lintian, metadata, icons, installed_run])
    finally:
        cleanup()
    sys.exit(status)
