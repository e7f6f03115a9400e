"""Headless browsers for the web edition's tests, each behind one small interface.

- Chromium through chromedriver (Selenium), headless.
- WebKitGTK, the engine of Safari, through WebKitWebDriver (Selenium), its
  MiniBrowser in a private X server (Xvfb): WebKitGTK draws only on a display.
- Firefox ESR through its own remote protocol, Marionette, spoken here
  directly: Debian 12 has no geckodriver.

A session's device pixel ratio is set when it starts: Chromium's
--force-device-scale-factor, Firefox's layout.css.devPixelsPerPx, GDK_SCALE
for WebKitGTK. Each reads the console's errors its own way (Chromium's
browser log; the console printed to standard output by Firefox and by
MiniBrowser).
"""

import base64
import json
import os
import shutil
import socket
import subprocess
import tempfile
import threading
import time

KEY = {
    "Enter": "\ue007", "Escape": "\ue00c", "Space": " ", "Tab": "\ue004",
    "ArrowLeft": "\ue012", "ArrowUp": "\ue013", "ArrowRight": "\ue014", "ArrowDown": "\ue015",
    "Home": "\ue011", "End": "\ue010", "Shift": "\ue008", "Control": "\ue009", "Alt": "\ue00a",
    "F10": "\ue03a",
}
ENGINES = ("chromium", "firefox", "webkit")
CHROMIUM = "/usr/lib/chromium/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"
FIREFOX = "/usr/bin/firefox-esr"
WEBKITDRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
WIDTH, HEIGHT = 640, 480


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Session:
    """What every engine offers: load a page, run a script, W3C input actions,
    a screenshot of the viewport, and the console's errors so far."""

    engine = ""
    dpr = 1

    def get(self, url):
        raise NotImplementedError

    def run(self, script, *args):
        """Runs SCRIPT, a function body, with ARGS as `arguments`; returns its value."""
        raise NotImplementedError

    def actions(self, sources):
        raise NotImplementedError

    def screenshot(self):
        """The viewport as PNG bytes, in device pixels."""
        raise NotImplementedError

    def console_errors(self):
        raise NotImplementedError

    def quit(self):
        raise NotImplementedError

    # Built on the above.
    def settled_screenshot(self):
        """A screenshot once the page has drawn two frames since the last change."""
        self.run("return new Promise((done) => requestAnimationFrame(() =>"
                 " requestAnimationFrame(() => done(true))));")
        return self.screenshot()

    def wait(self, expression, timeout=10.0, what=None, *args):
        """Waits until the script expression is truthy; returns its value."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.run("return (" + expression + ");", *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise AssertionError(f"{self.engine}: timed out waiting for {what or expression}")
            time.sleep(0.02)

    def rect(self, selector):
        return self.run(
            "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
            "return [r.left, r.top, r.width, r.height];", selector)

    def pointer(self, steps):
        self.actions([{"type": "pointer", "id": "mouse", "parameters": {"pointerType": "mouse"},
                       "actions": steps}])

    def click_at(self, x, y, button=0):
        self.pointer([{"type": "pointerMove", "x": int(x), "y": int(y), "duration": 0},
                      {"type": "pointerDown", "button": button},
                      {"type": "pointerUp", "button": button}])

    def click(self, selector, button=0, dx=None, dy=None):
        left, top, width, height = self.rect(selector)
        x = left + (width / 2 if dx is None else dx)
        y = top + (height / 2 if dy is None else dy)
        self.click_at(x, y, button)
        return x, y

    def hover(self, selector):
        left, top, width, height = self.rect(selector)
        self.pointer([{"type": "pointerMove", "x": int(left + width / 2),
                       "y": int(top + height / 2), "duration": 0}])

    def keys(self, *presses):
        """Each press a key name of KEY or a character, "Shift+F10" for a chord."""
        steps = []
        for press in presses:
            names = press.split("+") if len(press) > 1 else [press]
            codes = [KEY.get(name, name) for name in names]
            steps += [{"type": "keyDown", "value": code} for code in codes]
            steps += [{"type": "keyUp", "value": code} for code in reversed(codes)]
        self.actions([{"type": "key", "id": "keyboard", "actions": steps}])


# --- Chromium and WebKitGTK through Selenium -------------------------------

class _Selenium(Session):
    def get(self, url):
        self.driver.get(url)

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def actions(self, sources):
        from selenium.webdriver.remote.command import Command
        self.driver.execute(Command.W3C_ACTIONS, {"actions": sources})
        self.driver.execute(Command.W3C_CLEAR_ACTIONS)

    def screenshot(self):
        return self.driver.get_screenshot_as_png()

    def quit(self):
        self.driver.quit()


class Chromium(_Selenium):
    engine = "chromium"

    def __init__(self, dpr=1):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        self.dpr = dpr
        self.profile = tempfile.mkdtemp(prefix="quorvane-web-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--disable-gpu", f"--window-size={WIDTH},{HEIGHT}",
                         f"--force-device-scale-factor={dpr}", f"--user-data-dir={self.profile}",
                         "--no-first-run", "--disable-extensions", "--disable-sync",
                         "--disable-background-networking", "--disable-component-update",
                         "--disable-default-apps", "--force-color-profile=srgb"):
            options.add_argument(argument)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses root
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self._errors = []

    def console_errors(self):
        self._errors += [entry["message"] for entry in self.driver.get_log("browser")
                         if entry["level"] == "SEVERE"]
        return list(self._errors)

    def cdp(self, method, params=None):
        return self.driver.execute_cdp_cmd(method, params or {})

    def quit(self):
        super().quit()
        shutil.rmtree(self.profile, ignore_errors=True)


class _Xvfb:
    """A private X server, ended by its process id, large enough for the
    window at a device pixel ratio of 3."""

    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "2048x1536x24", "-nolisten", "tcp"],
            pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as pipe:
            number = pipe.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def stop(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class WebKit(_Selenium):
    engine = "webkit"

    def __init__(self, dpr=1):
        from selenium import webdriver
        from selenium.webdriver.webkitgtk.options import Options
        from selenium.webdriver.webkitgtk.service import Service
        self.dpr = dpr
        self.xvfb = _Xvfb()
        self.log = tempfile.NamedTemporaryFile(prefix="quorvane-web-webkit-", suffix=".log",
                                               delete=False)
        env = dict(os.environ, DISPLAY=self.xvfb.display, GDK_SCALE=str(dpr),
                   GDK_BACKEND="x11")
        env.pop("WAYLAND_DISPLAY", None)
        options = Options()
        options.binary_location = MINIBROWSER
        for argument in ("--automation", f"--geometry={WIDTH}x{HEIGHT}",
                         "--enable-write-console-messages-to-stdout=true"):
            options.add_argument(argument)
        self.service = Service(WEBKITDRIVER, port=free_port(), log_path=self.log.name, env=env)
        self.service.start()
        try:
            self.driver = webdriver.Remote(command_executor=self.service.service_url,
                                           options=options)
        except Exception:
            self.service.stop()
            self.xvfb.stop()
            raise
        self.driver.set_window_rect(0, 0, WIDTH, HEIGHT)

    def console_errors(self):
        with open(self.log.name, errors="replace") as log:
            return [line.strip() for line in log if " CONSOLE " in line and " ERROR " in line]

    def click_at(self, x, y, button=0):
        if button == 0:
            return super().click_at(x, y, button)
        # WebKitWebDriver's synthesized release of another button reaches the
        # page as a release of the left one; real input through the X server
        # (XTEST) carries its button. The release is waited for by a one-time
        # listener of the test's own.
        sx, sy, ow, oh, iw, ih = self.run(
            "window.quorvaneTestReleased = false;"
            "document.addEventListener('mouseup', () => { window.quorvaneTestReleased = true; },"
            " {capture: true, once: true});"
            "return [screenX, screenY, outerWidth, outerHeight, innerWidth, innerHeight];")
        at_x = round((sx + ow - iw + x) * self.dpr)
        at_y = round((sy + oh - ih + y) * self.dpr)
        subprocess.run(["xdotool", "mousemove", str(at_x), str(at_y), "click",
                        {1: "2", 2: "3"}[button]],
                       env=dict(os.environ, DISPLAY=self.xvfb.display), check=True)
        self.wait("window.quorvaneTestReleased", 5, "the release")

    def x_key(self, key):
        """KEY pressed through the X server, as a keyboard does (xdotool's
        names: "Menu"); WebDriver has no code for some keys."""
        self.run("window.quorvaneTestKeyUp = false;"
                 "document.addEventListener('keyup', () => { window.quorvaneTestKeyUp = true; },"
                 " {capture: true, once: true});")
        subprocess.run(["xdotool", "key", key], env=dict(os.environ, DISPLAY=self.xvfb.display),
                       check=True)
        self.wait("window.quorvaneTestKeyUp", 5, f"the release of {key}")

    def quit(self):
        try:
            super().quit()
        finally:
            self.service.stop()
            self.xvfb.stop()
            os.unlink(self.log.name)


# --- Firefox through Marionette ---------------------------------------------

# A fresh profile that starts quietly: no first-run pages, no update or
# telemetry traffic, nothing asked of any other host.
FIREFOX_PREFS = {
    "devtools.console.stdout.content": True,
    "browser.dom.window.dump.enabled": True,
    "browser.shell.checkDefaultBrowser": False,
    "browser.startup.homepage_override.mstone": "ignore",
    "browser.startup.page": 0,
    "datareporting.policy.dataSubmissionEnabled": False,
    "toolkit.telemetry.reportingpolicy.firstRun": False,
    "app.update.disabledForTesting": True,
    "browser.aboutwelcome.enabled": False,
    "extensions.autoDisableScopes": 0,
    "network.captive-portal-service.enabled": False,
    "network.connectivity-service.enabled": False,
    "browser.safebrowsing.malware.enabled": False,
    "browser.safebrowsing.phishing.enabled": False,
    "dom.serviceWorkers.testing.enabled": False,
    "remote.prefs.recommended": True,
    "messaging-system.rsexperimentloader.enabled": False,
    "app.normandy.enabled": False,
    "app.shield.optoutstudies.enabled": False,
    "browser.newtabpage.enabled": False,
}


def write_firefox_prefs(profile, **more):
    with open(os.path.join(profile, "user.js"), "w") as out:
        for name, value in {**FIREFOX_PREFS, **more}.items():
            out.write(f"user_pref({json.dumps(name)}, {json.dumps(value)});\n")


ELEMENT = "element-6066-11e4-a52e-4f735466cecf"


class Firefox(Session):
    """A minimal Marionette client: length-prefixed JSON messages
    [0, id, command, parameters] answered by [1, id, error, result]."""

    engine = "firefox"

    def __init__(self, dpr=1):
        self.dpr = dpr
        self.profile = tempfile.mkdtemp(prefix="quorvane-web-firefox-")
        port = free_port()
        write_firefox_prefs(self.profile, **{"marionette.port": port,
                                             "layout.css.devPixelsPerPx": str(float(dpr))})
        self.output = tempfile.NamedTemporaryFile(prefix="quorvane-web-firefox-", suffix=".log",
                                                  delete=False)
        env = dict(os.environ, MOZ_HEADLESS="1", MOZ_HEADLESS_WIDTH=str(WIDTH),
                   MOZ_HEADLESS_HEIGHT=str(HEIGHT))
        self.process = subprocess.Popen(
            [FIREFOX, "--headless", "--marionette", "--no-remote", "--profile", self.profile,
             f"--width={WIDTH}", f"--height={HEIGHT}"],
            stdout=self.output, stderr=subprocess.STDOUT, env=env)
        deadline = time.monotonic() + 60
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
                break
            except OSError:
                if time.monotonic() > deadline or self.process.poll() is not None:
                    self._end()
                    raise RuntimeError("Firefox's Marionette did not start")
                time.sleep(0.1)
        self._buffer = b""
        self._id = 0
        self._lock = threading.Lock()
        self._receive()  # the server's greeting
        self.command("WebDriver:NewSession", {"capabilities": {"alwaysMatch": {
            "acceptInsecureCerts": False, "unhandledPromptBehavior": "ignore"}}})
        self.command("WebDriver:SetWindowRect", {"width": WIDTH, "height": HEIGHT})

    def _receive(self):
        while b":" not in self._buffer:
            self._read()
        length, _, rest = self._buffer.partition(b":")
        while len(rest) < int(length):
            self._read()
            length, _, rest = self._buffer.partition(b":")
        self._buffer = rest[int(length):]
        return json.loads(rest[:int(length)])

    def _read(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise RuntimeError("Marionette closed the connection")
        self._buffer += chunk

    def command(self, name, parameters=None):
        with self._lock:
            self._id += 1
            body = json.dumps([0, self._id, name, parameters or {}]).encode()
            self.sock.sendall(str(len(body)).encode() + b":" + body)
            while True:
                reply = self._receive()
                if reply[0] == 1 and reply[1] == self._id:
                    break
        if reply[2]:
            raise RuntimeError(f"Marionette {name}: {reply[2].get('error')}: {reply[2].get('message')}")
        result = reply[3]
        return result.get("value", result) if isinstance(result, dict) else result

    def get(self, url):
        self.command("WebDriver:Navigate", {"url": url})

    def run(self, script, *args):
        return self.command("WebDriver:ExecuteScript", {"script": script, "args": list(args)})

    def actions(self, sources):
        self.command("WebDriver:PerformActions", {"actions": sources})
        self.command("WebDriver:ReleaseActions")

    def screenshot(self):
        data = self.command("WebDriver:TakeScreenshot", {"full": False, "hash": False,
                                                          "scroll": False})
        return base64.b64decode(data)

    def console_errors(self):
        self.output.flush()
        with open(self.output.name, errors="replace") as log:
            return [line.strip() for line in log
                    if line.startswith('console.error: "') or line.startswith("JavaScript error: http://127.0.0.1")]

    def _end(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def quit(self):
        try:
            self.command("Marionette:Quit", {"flags": ["eForceQuit"]})
        except (RuntimeError, OSError):
            pass
        self.sock.close()
        self._end()
        os.unlink(self.output.name)


def start(engine, dpr=1):
    return {"chromium": Chromium, "firefox": Firefox, "webkit": WebKit}[engine](dpr)
