#!/usr/bin/python3
"""What a blind user hears: the wizard walked through with Orca running, judged by Orca's words.

Starts Orca and then the real wizard program (argument 1), once for each walk: an installation and
a removal, in English and in Dutch, each driven once through accessibility actions (the focus
moved and buttons pressed over AT-SPI, as a screen reader's own commands do) and once through the
keyboard alone (key events from the X server). Orca writes every utterance to its debug log as a
"SPEECH OUTPUT:" line with the time it was spoken. Speech may trail the events by a key press, so
the transcript is judged as a whole, in order: every page's title and text must be spoken after
the action that led to it, and before the next page's; the results, the folder and the acceptance
box's name and state must be among them. A failed installation (no desktop folder) is walked once
more for the failed page. With --print every transcript is printed.

Runs inside run_orca_test.sh: private D-Bus session, empty /opt, temporary HOME with Orca's and
speech-dispatcher's settings.
"""

import datetime
import os
import re
import runpy
import shutil
import signal
import subprocess
import sys
import time

WIZARD = sys.argv[1]
PRINT = "--print" in sys.argv[2:]
# --only NAME: just the walks whose name holds NAME ("install-nl", "keyboard").
ONLY = sys.argv[sys.argv.index("--only") + 1] if "--only" in sys.argv[2:] else ""
HOME = os.environ["HOME"]
# --sudo: the wizard is started through sudo, as a desktop user starts it from a terminal; it runs
# as root, and reaches the user's accessibility bus without the address this test sets below,
# which sudo drops.
START = ["sudo", "-n"] if "--sudo" in sys.argv[2:] else []

# Orca opens its debug log fully buffered: started through this, it writes each line at once, so
# the test can tell when Orca has come up and when it has gone quiet.
if len(sys.argv) > 2 and sys.argv[2] == "--run-orca":
    log_path = sys.argv[3]
    plain_open = open

    def line_buffered_open(file, mode="r", *args, **kwargs):
        if file == log_path and "w" in mode:
            return plain_open(file, mode, buffering=1)
        return plain_open(file, mode, *args, **kwargs)

    import builtins

    builtins.open = line_buffered_open
    sys.argv = ["orca", "--debug-file", log_path]
    runpy.run_path("/usr/bin/orca", run_name="__main__")
    sys.exit(0)

# The test, Orca and the wizard all on the accessibility bus of this session's own launcher. Left
# to itself each would look first at the X display's root window, where the launcher of another
# test on the same display may have left its address, and the wizard could end up on that bus,
# unseen.
os.environ["AT_SPI_BUS_ADDRESS"] = subprocess.check_output(
    ["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply=literal", "/org/a11y/bus",
     "org.a11y.Bus.GetAddress"], timeout=30, text=True).strip()

import pyatspi  # noqa: E402  (Orca's own process above needs none of the test's imports)

from wizard_on_bus import click, find_application, wait_for_registry, wait_for_showing  # noqa: E402
from wizard_texts import TEXTS  # noqa: E402

EN, NL = 0, 1
LANGUAGE_NAMES = ("English", "Dutch")

# What Orca must say when a page appears, in this order: its title, then its text; the options
# page says its folder, the progress pages what the log ends with, the last pages the result.
PAGE_WORDS = {
    "choice": ["choice title", "choice text"],
    "welcome": ["welcome title", "welcome text"],
    "confirm": ["confirm title", "confirm text"],
    "licence": ["licence title", "licence text"],
    "options": ["options title", "/opt", "options text"],
    "installing": ["installing title", "installing text", "installing result"],
    "installed": ["installed title", "installed result"],
    "removing": ["removing title", "removing text", "removing result"],
    "removed": ["removed title", "removed result"],
    "failed": ["failed title", "Directory not exists : ", "failed result"],
}

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def words(key, language):
    return TEXTS[key][language] if key in TEXTS else key


def flat(text):
    return " ".join(text.split())


class Orca:
    """One Orca, started for one walk; its utterances with the times it spoke them."""

    # The words between quotes; after them Orca may name the voice and print its settings.
    LINE = re.compile(r"^(\d\d):(\d\d):(\d\d\.\d+) - SPEECH OUTPUT: '(.*?)' ?"
                      r"(?:voice=\w+)?(?:\{.*\}|None)?\s*$")

    def __init__(self, name):
        self.log = os.path.join(HOME, f"orca-{name}.log")
        self.process = subprocess.Popen(
            [sys.executable, __file__, WIZARD, "--run-orca", self.log],
            stdout=subprocess.DEVNULL,
            stderr=open(self.log + ".err", "w"),
        )
        deadline = time.time() + 60
        while "Screen reader on." not in self.spoken_text():
            if self.process.poll() is not None:
                raise SystemExit(f"FAIL: Orca ended with {self.process.returncode} before it "
                                 f"spoke: {self.tail()}")
            if time.time() > deadline:
                self.stop()
                raise SystemExit(f"FAIL: Orca said nothing within 60 s: {self.tail()}")
            time.sleep(0.2)

    def tail(self):
        parts = []
        for path in (self.log + ".err", self.log):
            if os.path.exists(path):
                with open(path, errors="replace") as f:
                    parts.append(f"{path}: ..." + f.read()[-1500:])
        return "\n".join(parts)

    def utterances(self):
        """(seconds since midnight, words) for every utterance so far."""
        found = []
        if not os.path.exists(self.log):
            return found
        with open(self.log, errors="replace") as f:
            for line in f:
                match = self.LINE.match(line)
                if match:
                    h, m, s, text = match.groups()
                    found.append((int(h) * 3600 + int(m) * 60 + float(s), flat(text)))
        return found

    def spoken_text(self):
        return " ".join(text for _, text in self.utterances())

    def wait_quiet(self, seconds=1.5, limit=20):
        """Until Orca has said nothing new for a while: it has caught up with the wizard."""
        deadline = time.time() + limit
        count, since = -1, time.time()
        while time.time() < deadline:
            now = len(self.utterances())
            if now != count:
                count, since = now, time.time()
            elif time.time() - since >= seconds:
                return
            time.sleep(0.1)

    def wait_for(self, heard, since, what, limit=30):
        """Until Orca says something `heard` accepts; a failure of the walk if it never does."""
        deadline = time.time() + limit
        while time.time() < deadline:
            if any(later(said_at, since) >= since and heard(said)
                   for said_at, said in self.utterances()):
                return
            time.sleep(0.1)
        raise AssertionError(f"Orca never spoke of {what} within {limit} s; it said: "
                             f"{self.utterances()}")

    def wait_for_speech(self, since, limit, besides=()):
        """Until Orca says anything but `besides` after `since`, at most `limit` seconds; whether
        it did."""
        deadline = time.time() + limit
        while time.time() < deadline:
            if any(later(said_at, since) >= since and said not in besides
                   for said_at, said in self.utterances()):
                return True
            time.sleep(0.05)
        return False

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


def key_echo(key):
    """What Orca says when it echoes an xdotool key such as "shift+Tab": each key's name."""
    return {"left shift" if part == "shift" else part.lower() for part in key.split("+")}


def now():
    """Seconds since midnight, as Orca stamps its log."""
    clock = datetime.datetime.now()
    return clock.hour * 3600 + clock.minute * 60 + clock.second + clock.microsecond / 1e6


def later(moment, origin):
    """`moment` on the same scale as `origin` when midnight came between them."""
    return moment + 86400 if moment < origin - 3600 else moment


class Walk:
    """One run of the wizard under Orca: its actions, the pages they led to, and Orca's words."""

    def __init__(self, name, keyboard):
        self.name = name
        self.language = EN
        self.keyboard = keyboard
        self.orca = Orca(name)
        started = now()
        self.started = started
        self.pages = []  # (page, language, time of the action that led to it)
        self.checks = []  # what one utterance must say on a page; see say()
        self.app = None
        self.window = None
        # A wizard that does not reach the bus is silent to a blind user: that fails the test.
        self.process = subprocess.Popen(START + [WIZARD])
        self.app = find_application(self.process)
        if self.app is None:
            state = ("still running" if self.process.poll() is None
                     else f"ended with {self.process.returncode}")
            self.abandon()
            raise SystemExit(f"FAIL: {name}: the wizard never showed up on the accessibility bus "
                             f"({state})")
        # There is no window manager to give the new window the keyboard, and Orca speaks of a
        # window only once it has: the pointer, moved into it, stands in for that.
        self.window = subprocess.check_output(
            ["xdotool", "search", "--sync", "--onlyvisible", "--pid",
             str(self.app.get_process_id())],
            timeout=30, text=True).split()[0]
        subprocess.check_call(["xdotool", "mousemove", "--window", self.window, "40", "40"])
        self.page("choice", started)
        # Orca takes its time to find a new window: nothing is pressed before it has.
        try:
            self.orca.wait_for(lambda said: said != "Screen reader on.", started, "the window")
        except AssertionError:
            self.abandon()
            raise

    def page(self, name, since=None):
        self.pages.append((name, self.language, now() if since is None else since))

    def say(self, pieces, what, whole=False, starts=False):
        """Words that one utterance must hold, in order, on the page shown last, after its
        announcement and after what was checked so far there. With `whole` the utterance is the
        one piece; with `starts` it begins with the first piece, and the rest follow in it or in
        the utterance after it."""
        mode = "whole" if whole else "starts" if starts else "holds"
        self.checks.append((len(self.pages) - 1, pieces, self.language, mode, what))

    def control(self, role, key):
        name = TEXTS[key][self.language] if key in TEXTS else key
        try:
            return wait_for_showing(self.app, role, name)
        except AssertionError as error:
            raise AssertionError(f"{self.name}: {error}") from None

    # Accessibility actions: the focus moved and a control pressed, as Orca's own commands do.
    def press(self, role, key):
        click(self.control(role, key))

    def focus(self, role, key):
        self.control(role, key).queryComponent().grabFocus()

    # The keyboard alone. Each key moves the focus or changes a control, and Orca speaks of it:
    # the next key waits for that (or a few seconds, for a key Orca has nothing to say about).
    # Where Orca echoes the keys it hears (Orca 48 does), the echo is not what is waited for.
    def key(self, *keys):
        for key in keys:
            since = now()
            subprocess.check_call(["xdotool", "key", key])
            self.orca.wait_for_speech(since, limit=5, besides=key_echo(key))

    def next_step(self, key, page):
        """Next (or Install) pressed; the wizard goes on to `page`."""
        if self.keyboard:
            since = now()
            self.key("Return")
        else:
            since = now()
            self.press(pyatspi.ROLE_PUSH_BUTTON, key)
        self.page(page, since)
        self.orca.wait_quiet()

    def choose_dutch(self):
        since = now()
        if self.keyboard:
            # From Next back to the language box; the arrow moves to Dutch, Space selects it.
            self.key("shift+Tab", "Left", "space")
        else:
            self.focus(pyatspi.ROLE_RADIO_BUTTON, "dutch")
            self.press(pyatspi.ROLE_RADIO_BUTTON, "dutch")
        self.language = NL
        self.page("choice", since)
        self.orca.wait_quiet()
        if self.keyboard:
            self.key("Tab")  # on to Next

    def choose_uninstall(self):
        if self.keyboard:
            # The action box comes first on the page: from Next over Cancel, round the window.
            self.key("Tab", "Tab", "Right", "space", "shift+Tab", "shift+Tab")
        else:
            self.focus(pyatspi.ROLE_RADIO_BUTTON, "uninstall")
            self.press(pyatspi.ROLE_RADIO_BUTTON, "uninstall")
        # The item's name, then its state and role: one utterance (Orca 48) or two (Orca 43).
        self.say(["uninstall", "selected radio button"], "the Uninstall item, selected",
                 starts=True)
        self.orca.wait_quiet()

    def accept_licence(self):
        if self.keyboard:
            self.key("shift+Tab", "shift+Tab")  # from Next over Previous to the box
            self.key("space")
            self.key("Tab", "Tab")  # over Previous back to Next
        else:
            self.focus(pyatspi.ROLE_CHECK_BOX, "accept")
            self.orca.wait_quiet()
            self.press(pyatspi.ROLE_CHECK_BOX, "accept")
        self.say(["accept", "check box", "not checked"], "the acceptance box, named, unchecked")
        self.say(["checked"], "the acceptance box checked", whole=True)
        self.orca.wait_quiet()

    def finish(self):
        if self.keyboard:
            self.key("Return")
        else:
            self.press(pyatspi.ROLE_PUSH_BUTTON, "finish")
        try:
            code = self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            fail(f"{self.name}: the wizard was still running ten seconds after Finish")
            return
        if code != 0:
            fail(f"{self.name}: the wizard exited with {code}")

    def abandon(self, orca=True):
        """The wizard ended, if it still runs; and Orca, unless `orca` is False: a finished
        walk's Orca speaks on while judge() waits for it."""
        if self.process.poll() is None:
            try:
                self.process.kill()
                self.process.wait()
            except PermissionError:
                pass  # sudo's, and the wizard root's: they end with the test's namespaces
        if orca:
            self.orca.stop()

    def judge(self, limit=30):
        """The whole transcript, in order: each page after the action that led to it. Speech
        trails the events, the most under the sanitizers' slowdown: the transcript is read again
        as Orca goes on speaking, until it holds everything or `limit` seconds have passed."""
        deadline = time.time() + limit
        problem = self.problem(self.orca.utterances())
        while problem is not None and time.time() < deadline:
            time.sleep(0.5)
            problem = self.problem(self.orca.utterances())
        self.orca.stop()
        keep = os.environ.get("ZELTRIX_ORCA_LOGS")  # a folder to keep Orca's logs in, if wanted
        if keep:
            os.makedirs(keep, exist_ok=True)
            shutil.copy(self.orca.log, keep)
        if problem is not None:
            fail(problem)
        if PRINT or failures:
            print(f"--- {self.name}: what Orca said")
            for _, words_said in self.orca.utterances():
                print("   ", words_said)

    def problem(self, utterances):
        """What the transcript `utterances` lacks, or None if it holds every page in order."""
        spoken = [words_said for _, words_said in utterances]
        times = [later(said_at, self.started) for said_at, _ in utterances]

        def in_order(text, pieces):
            """Where the last piece ends, if all are in `text` one after the other; else -1."""
            at = 0
            for piece in pieces:
                found = text.find(piece, at)
                if found < 0:
                    return -1
                at = found + len(piece)
            return at

        heard = 0  # the first utterance that may still belong to a page yet to come
        for index, (name, language, since) in enumerate(self.pages):
            since = later(since, self.started)
            pieces = [flat(words(key, language)) for key in PAGE_WORDS[name]]
            # The title in one utterance, the rest with it or in the one after: spoken together,
            # after the action that led to the page, after the pages before it.
            first = next((i for i in range(heard, len(spoken)) if times[i] >= since), len(spoken))
            found = None
            for i in range(first, len(spoken)):
                if pieces[0] in spoken[i] and in_order(" ".join(spoken[i:i + 2]), pieces) >= 0:
                    found = i
                    break
            if found is None:
                return (f"{self.name}: the {name} page ({LANGUAGE_NAMES[language]}) was never "
                        f"heard saying {' / '.join(pieces)!r} after the action that led to it")
            heard = found + 1
            # What the user did on the page, heard after its announcement and in order.
            for page_index, pieces, language_said, mode, what in self.checks:
                if page_index != index:
                    continue
                wanted = [flat(words(key, language_said)) for key in pieces]

                def said_there(i):
                    if mode == "whole":
                        return spoken[i].rstrip(".") == wanted[0]
                    if mode == "starts":
                        return ((spoken[i].rstrip(".") + " ").startswith(wanted[0] + " ")
                                and in_order(" ".join(spoken[i:i + 2]), wanted) >= 0)
                    return in_order(spoken[i], wanted) >= 0

                at = next((i for i in range(heard, len(spoken)) if said_there(i)), None)
                if at is None:
                    return (f"{self.name}: on the {name} page Orca never said "
                            f"{' / '.join(wanted)!r} ({what})")
                heard = at + 1
        return None


def walk_name(kind, language, keyboard):
    return f"{kind}-{'en nl'.split()[language]}-{'keyboard' if keyboard else 'atspi'}"


def install(language, keyboard):
    walk = Walk(walk_name("install", language, keyboard), keyboard)
    try:
        walk.orca.wait_quiet()
        if language == NL:
            walk.choose_dutch()
        walk.next_step("next", "welcome")
        walk.next_step("next", "licence")
        walk.accept_licence()
        walk.next_step("next", "options")
        walk.next_step("install", "installing")
        walk.next_step("next", "installed")
        walk.finish()
    except BaseException:
        walk.abandon()
        raise
    walk.abandon(orca=False)
    walk.judge()
    for path in ("/opt/ZELTRIX-100/ZELTRIX-100.exe", "/opt/ZELTRIX-100/sqlite.db"):
        if not os.path.exists(path):
            fail(f"{walk.name}: the installation left no {path}")


def fail_folder_check(language, keyboard):
    """Without a desktop folder the check fails: the failed page speaks its reason."""
    desktop = os.path.join(HOME, "Desktop")
    shutil.rmtree(desktop)
    walk = Walk(walk_name("failed-install", language, keyboard), keyboard)
    try:
        walk.orca.wait_quiet()
        if language == NL:
            walk.choose_dutch()
        walk.next_step("next", "welcome")
        walk.next_step("next", "licence")
        walk.accept_licence()
        walk.next_step("next", "options")
        walk.next_step("install", "failed")
        walk.finish()
    except BaseException:
        walk.abandon()
        raise
    finally:
        os.makedirs(desktop)
    walk.abandon(orca=False)
    walk.judge()


def remove(language, keyboard):
    walk = Walk(walk_name("remove", language, keyboard), keyboard)
    try:
        walk.orca.wait_quiet()
        if language == NL:
            walk.choose_dutch()
        walk.choose_uninstall()
        walk.next_step("next", "confirm")
        walk.next_step("next", "removing")
        walk.next_step("next", "removed")
        walk.finish()
    except BaseException:
        walk.abandon()
        raise
    walk.abandon(orca=False)
    walk.judge()
    if os.path.exists("/opt/ZELTRIX-100"):
        fail(f"{walk.name}: the removal left /opt/ZELTRIX-100")


wait_for_registry()
for keyboard in (False, True):
    for language in (EN, NL):
        if ONLY in walk_name("install", language, keyboard):
            install(language, keyboard)
        if ONLY in walk_name("remove", language, keyboard):
            remove(language, keyboard)
# The failed page once, in English, by accessibility actions; the run through sudo walks only
# what --only names.
if ONLY in walk_name("failed-install", EN, False) and not START:
    fail_folder_check(EN, False)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("Orca announced every page of every walk")
