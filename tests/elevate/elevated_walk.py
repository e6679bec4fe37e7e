#!/usr/bin/python3
"""The wizard program (argument 1) started by the user this runs as, found on the accessibility
bus, whoever it runs as then. --uid N: the process that shows the window must run as uid N.
--path P: the PATH the wizard is started with. --report DIR: the process id of the first wizard is
written to DIR/wizard-pid, and the walk waits for DIR/helper, which the caller, as root, writes
from its helper; every wizard's process id is added to DIR/wizard-pids. --modes: the installed
folder and program must be 0755 and the database 0644, whatever the umask. --walk: an installation with both links and then a
removal, each through accessibility actions, with the links checked in the user's own folders
(the desktop folder its user-dirs.dirs names). Without --walk the wizard is ended once it shows.
"""

import os
import re
import subprocess
import sys
import time

# The test and the wizard on this session's accessibility bus.
os.environ["AT_SPI_BUS_ADDRESS"] = subprocess.check_output(
    ["dbus-send", "--session", "--dest=org.a11y.Bus", "--print-reply=literal", "/org/a11y/bus",
     "org.a11y.Bus.GetAddress"], timeout=30, text=True).strip()

import pyatspi  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "a11y"))
from wizard_on_bus import click, find_application, wait_for_registry, wait_for_showing  # noqa: E402

WIZARD = sys.argv[1]
UID = int(sys.argv[sys.argv.index("--uid") + 1])
PATH = sys.argv[sys.argv.index("--path") + 1]
REPORT = sys.argv[sys.argv.index("--report") + 1] if "--report" in sys.argv else None
WALK = "--walk" in sys.argv
MODES = "--modes" in sys.argv
HOME = os.environ["HOME"]


def desktop_folder():
    with open(os.path.join(HOME, ".config/user-dirs.dirs")) as dirs:
        found = re.search(r'^XDG_DESKTOP_DIR="\$HOME/(.*)"$', dirs.read(), re.M)
    return os.path.join(HOME, found.group(1))


LINKS = (os.path.join(desktop_folder(), "ZELTRIX(100).desktop"),
         os.path.join(HOME, ".local/share/applications/ZELTRIX(100).desktop"))
failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def uid_of(pid):
    with open(f"/proc/{pid}/status") as status:
        for line in status:
            if line.startswith("Uid:"):
                return [int(field) for field in line.split()[1:]]
    return []


class Wizard:
    def __init__(self):
        self.process = subprocess.Popen([WIZARD], env=dict(os.environ, PATH=PATH))
        self.app = find_application(self.process)
        if self.app is None:
            self.end()
            raise SystemExit("FAIL: the wizard never showed up on the accessibility bus "
                             f"(exit code {self.process.returncode})")
        self.pid = self.app.get_process_id()
        uids = uid_of(self.pid)
        print(f"the wizard's window belongs to process {self.pid}, uids {uids}", flush=True)
        if REPORT:
            with open(os.path.join(REPORT, "wizard-pids"), "a") as out:
                out.write(f"{self.pid}\n")
        if uids[:2] != [UID, UID]:
            fail(f"the wizard runs with real and effective uid {uids[:2]}, not {UID}")

    def control(self, role, name):
        return wait_for_showing(self.app, role, name, seconds=15)

    def press(self, role, name):
        click(self.control(role, name))

    def check(self, role, name):
        self.press(role, name)
        deadline = time.time() + 10
        while not self.control(role, name).getState().contains(pyatspi.STATE_CHECKED):
            if time.time() > deadline:
                raise AssertionError(f"{role} {name!r} never became checked")
            time.sleep(0.05)

    def log(self, name):
        text = self.control(pyatspi.ROLE_TEXT, name).queryText()
        return text.getText(0, text.characterCount)

    def finish(self):
        self.press(pyatspi.ROLE_PUSH_BUTTON, "Finish")
        try:
            code = self.process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            fail("the wizard was still running 20 s after Finish")
            return
        if code != 0:
            fail(f"the wizard exited with {code}")

    def end(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def install():
    wizard = Wizard()
    if REPORT:
        with open(os.path.join(REPORT, "wizard-pid"), "w") as out:
            out.write(str(wizard.pid))
        deadline = time.time() + 30
        while not os.path.exists(os.path.join(REPORT, "helper")) and time.time() < deadline:
            time.sleep(0.1)
    try:
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "Next")
        wizard.control(pyatspi.ROLE_PUSH_BUTTON, "Previous")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "Next")
        wizard.check(pyatspi.ROLE_CHECK_BOX, "I accept the terms in the Freeware License Agreement")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "Next")
        wizard.check(pyatspi.ROLE_CHECK_BOX, "Shortcut to Start Menu")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "Install")
        log = wizard.log("Install software.")
        print("installation log:\n  " + "\n  ".join(log.splitlines()), flush=True)
        if "Installation finished !" not in log:
            fail("the installation did not finish")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "Next")
        wizard.finish()
    except AssertionError as error:
        fail(f"installation: {error}")
        try:
            print("the page shows: " + wizard.log("Installation not completed."), flush=True)
        except AssertionError:
            pass
    finally:
        wizard.end()
    subprocess.run(["ls", "-la", "/opt", "/opt/ZELTRIX-100"] + [os.path.dirname(link)
                                                               for link in LINKS])
    for path, mode in (("/opt/ZELTRIX-100", 0o755), ("/opt/ZELTRIX-100/ZELTRIX-100.exe", 0o755),
                       ("/opt/ZELTRIX-100/sqlite.db", 0o644)):
        if not os.path.exists(path):
            fail(f"the installation left no {path}")
        elif os.lstat(path).st_uid != 0:
            fail(f"{path} belongs to uid {os.lstat(path).st_uid}, not to root")
        elif MODES and os.lstat(path).st_mode & 0o7777 != mode:
            fail(f"{path} has mode {os.lstat(path).st_mode & 0o7777:o}, not {mode:o}")
    # The carried program whole, whatever limits the user set (it is always this size).
    program = "/opt/ZELTRIX-100/ZELTRIX-100.exe"
    if os.path.exists(program) and os.lstat(program).st_size != 9666560:
        fail(f"{program} is {os.lstat(program).st_size} bytes, not the whole 9666560")
    for link in LINKS:
        if not os.path.exists(link):
            fail(f"the installation left no {link}")
        elif os.lstat(link).st_uid != os.getuid():
            fail(f"{link} belongs to uid {os.lstat(link).st_uid}, not to the user")


def remove():
    wizard = Wizard()
    try:
        wizard.check(pyatspi.ROLE_RADIO_BUTTON, "Uninstall")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "Next")
        wizard.control(pyatspi.ROLE_PUSH_BUTTON, "Previous")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "Next")
        log = wizard.log("Remove software.")
        print("removal log:\n  " + "\n  ".join(log.splitlines()), flush=True)
        if "Removal completed !" not in log:
            fail("the removal did not complete")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "Next")
        wizard.finish()
    except AssertionError as error:
        fail(f"removal: {error}")
    finally:
        wizard.end()
    for path in ("/opt/ZELTRIX-100",) + LINKS:
        if os.path.exists(path):
            fail(f"the removal left {path}")


wait_for_registry()
if WALK:
    install()
    remove()
else:
    Wizard().end()
if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("the wizard came up as uid", UID, "and walked" if WALK else "")
