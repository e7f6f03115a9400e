"""Debian's screen reader, Orca, on a test desktop, speaking into a file.

Orca runs in a private HOME whose settings say it has started before, with its
default settings otherwise. It speaks through a speech-dispatcher of the test's
own, whose one output module writes each utterance to a file instead of a sound
card, and may take as long over it as espeak-ng would. Every process started
here belongs to the desktop and ends with it.

Orca allows one instance per user on the machine: a second one ends at once.
Within one suite CTest runs these tests one at a time; across suites (two build
folders tested side by side) each session holds a lock file of the user's for
as long as its Orca runs.
"""

import fcntl
import json
import os
import shutil
import stat
import subprocess
import time
import wave

from Xlib import X
from Xlib.ext import xtest

from harness import Failure, check, wait_until

# Between the events of one key or chord, as a typist sends them: with a screen
# reader running, Qt hands each key to it and re-posts it after the reply.
KEY_GAP = 0.15

UTTERANCE_END = "\x1e"

# Orca's default rate, as speech-dispatcher hands it to espeak-ng: words a minute.
ESPEAK_RATE = 176

# The output module's synthesizer: records the start of each utterance, speaks
# for as long as espeak-ng takes to say it at Orca's rate (the length of the
# sound espeak-ng writes for it) when timed, at once otherwise, and records its
# end. speech-dispatcher waits for the process as for a synthesizer; a cancel
# or a more urgent message kills its process group, and an utterance without
# an end was cut.
SAY = """#!/usr/bin/python3 -S
import os, subprocess, sys, time
start = time.time()
words = sys.argv[1]
key = "%d.%d" % (os.getpid(), int(start * 1e6))
def record(text):
    with open({log!r}, "a", encoding="utf-8") as log:
        log.write(text + "\\x1e")
record("S %s %.6f %s" % (key, start, words))
if {timed!r}:
    sound = subprocess.run(["espeak-ng", "-s", "{rate}", "--stdout", words],
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    # 16-bit mono samples at 22050 Hz after a 44-byte header.
    time.sleep(max(0.0, start + max(0, len(sound) - 44) / 2 / 22050 - time.time()))
record("E %s %.6f" % (key, time.time()))
"""


def espeak_time(words, scratch):
    """How long espeak-ng takes to say the words at Orca's default rate: the
    length of the sound it writes."""
    out = os.path.join(scratch, "espeak.wav")
    subprocess.run(["espeak-ng", "-s", str(ESPEAK_RATE), "-w", out, words], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    with wave.open(out) as heard:
        return heard.getnframes() / heard.getframerate()


SPEECHD_CONF = """AudioOutputMethod "libao"
LogLevel 3
LogDir "{logdir}"
AddModule "file" "sd_generic" "file.conf"
DefaultModule file
LanguageDefaultModule "en" "file"
SymbolsPreproc "char"
SymbolsPreprocFile "gender-neutral.dic"
SymbolsPreprocFile "font-variants.dic"
SymbolsPreprocFile "symbols.dic"
SymbolsPreprocFile "emojis.dic"
SymbolsPreprocFile "orca.dic"
SymbolsPreprocFile "orca-chars.dic"
"""

# One utterance a call, whole: no splitting at punctuation.
MODULE_CONF = """GenericExecuteSynth "{say} \\'$DATA\\'"
GenericMaxChunkLength 100000
GenericDelimiters "~"
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "x"
"""


class Utterance:
    """One utterance as the synthesizer had it: its start, and its end unless
    it is still speaking or was cut."""

    def __init__(self, when, words):
        self.when, self.words = when, words
        self.end = None
        self.cut = False

    def __repr__(self):
        return repr(self.words)


class Orca:
    """Orca on the desktop d, which must run the accessibility bus (a11y=True).
    timed: the synthesizer takes espeak-ng's speaking time (espeak-ng must be
    installed), so that speech queues as it does for a player."""

    def __init__(self, desktop, timed=False):
        self.d = desktop
        self.timed = timed
        self.log = os.path.join(desktop.tmp, "speech.log")
        self.keyboard = None
        self.key_time = None  # when the last key went down
        self.lock = None

    def _take_lock(self, timeout=240):
        """Waits until no other session of this user runs an Orca."""
        path = os.path.join("/tmp", f"quorvane-guide-orca-{os.getuid()}.lock")
        self.lock = open(path, "a")

        def taken():
            try:
                fcntl.flock(self.lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                return True
            except BlockingIOError:
                return False

        wait_until(taken, timeout, f"the lock {path} that another Orca session of this user holds")

    def __enter__(self):
        d = self.d
        conf = os.path.join(d.tmp, "speechd")
        os.makedirs(os.path.join(conf, "modules"))
        open(self.log, "w").close()
        say = os.path.join(d.tmp, "say.sh")
        with open(say, "w") as f:
            f.write(SAY.format(log=self.log, rate=ESPEAK_RATE, timed=self.timed))
        os.chmod(say, stat.S_IRWXU)
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            f.write(SPEECHD_CONF.format(logdir=d.tmp))
        with open(os.path.join(conf, "modules", "file.conf"), "w") as f:
            f.write(MODULE_CONF.format(say=say))
        # The module opens a sound output even when it never plays: libao's null one.
        with open(os.path.join(d.home, ".libao"), "w") as f:
            f.write("default_driver=null\n")
        # Settings there: Orca takes this for a later start, with its defaults.
        prefs = os.path.join(d.home, ".local", "share", "orca")
        os.makedirs(prefs)
        with open(os.path.join(prefs, "user-settings.conf"), "w") as f:
            json.dump({"general": {}, "pronunciations": {}, "keybindings": {},
                       "profiles": {"default": {"profile": ["Default", "default"],
                                                "pronunciations": {}, "keybindings": {}}}}, f)
        socket = os.path.join(d.runtime, "speech-dispatcher", "speechd.sock")
        speechd = d._spawn(["speech-dispatcher", "--run-single", "--timeout", "0",
                            "--config-dir", conf], log="speechd.out")
        wait_until(lambda: os.path.exists(socket) or speechd.poll() is not None, 20,
                   "speech-dispatcher's socket")
        check(speechd.poll() is None,
              f"speech-dispatcher ended:\n{self._file('speech-dispatcher.log')}")
        self.d.env["SPEECHD_ADDRESS"] = f"unix_socket:{socket}"
        self._take_lock()
        orca = d._spawn(["orca", "--debug-file", os.path.join(d.tmp, "orca-debug.out")],
                        log="orca.out")
        try:
            self.wait_for(lambda u: u.words == "Screen reader on." or orca.poll() is not None,
                          30, "Orca to start", since=0)
        except Failure as error:
            raise Failure(f"{error}\n{self._file('orca.out')}") from None
        # One Orca per user: a second one ends at once.
        check(orca.poll() is None, f"Orca ended with status {orca.returncode}:\n"
                                   f"{self._file('orca.out')}")
        self.keyboard = d.x
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None and os.environ.get("QUORVANE_ORCA_DEBUG"):
            # Orca's own account of the run, kept for a look at a failure.
            shutil.copy(os.path.join(self.d.tmp, "orca-debug.out"),
                        os.environ["QUORVANE_ORCA_DEBUG"])
        # The lock stays taken: Orca ends only with the desktop, after this,
        # and the lock goes with the test's process.
        return False

    def _file(self, name):
        try:
            with open(os.path.join(self.d.tmp, name), errors="replace") as f:
                return f.read()[-4000:]
        except OSError:
            return ""

    # -- what was said --------------------------------------------------------

    def said(self, since=0):
        """Every utterance from the mark since on (see mark)."""
        return self._utterances()[since:]

    def _utterances(self):
        with open(self.log, encoding="utf-8", errors="replace") as f:
            records = f.read().split(UTTERANCE_END)[:-1]
        found, by_key = [], {}
        for record in records:
            kind, key, rest = record.split(" ", 2)
            if kind == "S":
                when, _, words = rest.partition(" ")
                by_key[key] = Utterance(float(when), words)
                found.append(by_key[key])
            else:
                by_key[key].end = float(rest)
        # One utterance at a time: one that never ended before the next began was cut.
        for utterance, following in zip(found, found[1:]):
            utterance.cut = utterance.end is None
        return found

    def mark(self):
        """A mark for said(): the number of utterances so far."""
        return len(self._utterances())

    def wait_for(self, wanted, timeout, what, since):
        """The first utterance after the mark since that wanted(utterance) accepts."""
        try:
            return wait_until(lambda: next((u for u in self.said(since) if wanted(u)), None),
                              timeout, what)
        except Failure as error:
            raise Failure(f"{error}; Orca said {self.said(since)}") from None

    def speaking(self):
        """Whether the synthesizer is speaking now."""
        found = self._utterances()
        return bool(found) and found[-1].end is None

    def settled(self, duration, timeout=20):
        """Waits until no new utterance has begun for duration seconds, though
        the last may still be speaking."""
        deadline = time.monotonic() + timeout
        count, since = self.mark(), time.monotonic()
        while time.monotonic() - since < duration:
            check(time.monotonic() < deadline, "Orca never stopped starting utterances")
            time.sleep(0.05)
            now = self.mark()
            if now != count:
                count, since = now, time.monotonic()

    def quiet(self, duration=1.0, timeout=30):
        """Waits until the synthesizer has been silent for duration seconds."""
        deadline = time.monotonic() + timeout
        state, since = None, time.monotonic()
        while True:
            now = (self.mark(), self.speaking())
            if now != state or now[1]:
                state, since = now, time.monotonic()
            elif time.monotonic() - since >= duration:
                return
            check(time.monotonic() < deadline, f"Orca never fell quiet: {self.said()[-3:]}")
            time.sleep(0.05)

    # -- keys, as a person types them --------------------------------------------

    def _code(self, name):
        from Xlib import XK
        code = self.keyboard.keysym_to_keycode(XK.string_to_keysym(name))
        check(code, f"no key code for {name!r}")
        return code

    def chord(self, *names):
        """Presses the keys in order and releases them in reverse, a typist's gap
        between each event: chord("Alt_L", "e")."""
        for name in names:
            xtest.fake_input(self.keyboard, X.KeyPress, self._code(name))
            self.keyboard.sync()
            self.key_time = time.time()
            time.sleep(KEY_GAP)
        for name in reversed(names):
            xtest.fake_input(self.keyboard, X.KeyRelease, self._code(name))
            self.keyboard.sync()
            time.sleep(KEY_GAP)

    def type(self, *chords):
        """Each argument a key or a tuple of keys held together."""
        for keys in chords:
            self.chord(*(keys if isinstance(keys, tuple) else (keys,)))
