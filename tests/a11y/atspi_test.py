#!/usr/bin/python3
"""The wizard as a screen reader meets it, through AT-SPI alone.

Starts the real wizard program (argument 1) several times: an installation and a removal in each
language, and a failed folder check in each language. On every page it checks that the controls
that show and take the focus are exactly those of the page and the button bar, each with its role
and its name in the current language, and that any "labelled by" text says the same as the name.
Every press is an accessibility action; the logs must come out exact, and the program must end
after the last press, with exit code 0.

Runs inside run_atspi_test.sh: private D-Bus session, empty /opt, temporary HOME.
"""

import os
import shutil
import subprocess
import sys
import time

import pyatspi

from wizard_on_bus import descendants, find_application
from wizard_texts import INSTALL_END, INSTALL_LOG, REMOVE_END, TEXTS, removal_log

WIZARD = sys.argv[1]
HOME = os.environ["HOME"]
DESKTOP = os.path.join(HOME, "Desktop")
START_MENU = os.path.join(HOME, ".local/share/applications")
DESKTOP_LINK = os.path.join(DESKTOP, "ZELTRIX(100).desktop")
START_MENU_LINK = os.path.join(START_MENU, "ZELTRIX(100).desktop")

# What shows and takes the focus on each page: (role, text key), the button bar included.
PAGES = {
    "choice": [
        (pyatspi.ROLE_RADIO_BUTTON, "action install"),
        (pyatspi.ROLE_RADIO_BUTTON, "action uninstall"),
        (pyatspi.ROLE_RADIO_BUTTON, "dutch"),
        (pyatspi.ROLE_RADIO_BUTTON, "english"),
        (pyatspi.ROLE_PUSH_BUTTON, "next"),
        (pyatspi.ROLE_PUSH_BUTTON, "cancel"),
    ],
    "welcome": [
        (pyatspi.ROLE_PUSH_BUTTON, "previous"),
        (pyatspi.ROLE_PUSH_BUTTON, "next"),
        (pyatspi.ROLE_PUSH_BUTTON, "cancel"),
    ],
    "remove confirm": [
        (pyatspi.ROLE_PUSH_BUTTON, "previous"),
        (pyatspi.ROLE_PUSH_BUTTON, "next"),
        (pyatspi.ROLE_PUSH_BUTTON, "cancel"),
    ],
    "licence": [
        (pyatspi.ROLE_TEXT, "licence"),
        (pyatspi.ROLE_CHECK_BOX, "accept"),
        (pyatspi.ROLE_PUSH_BUTTON, "previous"),
        (pyatspi.ROLE_PUSH_BUTTON, "next"),
        (pyatspi.ROLE_PUSH_BUTTON, "cancel"),
    ],
    "options": [
        (pyatspi.ROLE_TEXT, "folder"),
        (pyatspi.ROLE_PUSH_BUTTON, "browse"),
        (pyatspi.ROLE_CHECK_BOX, "desktop"),
        (pyatspi.ROLE_CHECK_BOX, "start menu"),
        (pyatspi.ROLE_PUSH_BUTTON, "previous"),
        (pyatspi.ROLE_PUSH_BUTTON, "install"),
        (pyatspi.ROLE_PUSH_BUTTON, "cancel"),
    ],
    "installing": [(pyatspi.ROLE_TEXT, "install log"), (pyatspi.ROLE_PUSH_BUTTON, "next")],
    "installed": [(pyatspi.ROLE_PUSH_BUTTON, "finish")],
    "failed": [(pyatspi.ROLE_TEXT, "error"), (pyatspi.ROLE_PUSH_BUTTON, "finish")],
    "removing": [(pyatspi.ROLE_TEXT, "remove log"), (pyatspi.ROLE_PUSH_BUTTON, "next")],
    "removed": [(pyatspi.ROLE_PUSH_BUTTON, "finish")],
}

REMOVE_LOG = removal_log(DESKTOP_LINK, START_MENU_LINK)

failures = []


def fail(message):
    failures.append(message)
    print("FAIL:", message, flush=True)


def focusable_showing(app):
    """Every control a keyboard or screen reader user can reach now."""
    found = []
    for node in descendants(app):
        states = node.getState()
        if states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_FOCUSABLE):
            found.append(node)
    return found


def described(nodes):
    return sorted((node.getRole(), node.name) for node in nodes)


def listed(controls):
    return [f"{role} {name!r}" for role, name in controls]


class Wizard:
    """One run of the program, reached through the accessibility bus only."""

    def __init__(self):
        self.process = subprocess.Popen([WIZARD])
        self.language = 0  # index into TEXTS: 0 English, 1 Dutch
        self.app = find_application(self.process)
        if self.app is None:
            self.process.kill()
            raise SystemExit("the wizard never showed up on the accessibility bus")

    def expected(self, page):
        return sorted((role, TEXTS[key][self.language]) for role, key in PAGES[page])

    def wait_for_page(self, page):
        """Until exactly the page's controls show, then checks their labels; False if never."""
        wanted = self.expected(page)
        deadline = time.time() + 15
        seen = []
        while time.time() < deadline:
            nodes = focusable_showing(self.app)
            seen = described(nodes)
            if seen == wanted:
                self.check_labels(page, nodes)
                return True
            time.sleep(0.1)
        fail(f"{page} page ({'en nl'.split()[self.language]}): showing {listed(seen)}, wanted "
             f"{listed(wanted)}")
        return False

    def check_labels(self, page, nodes):
        for node in nodes:
            for relation in node.getRelationSet():
                if relation.getRelationType() != pyatspi.RELATION_LABELLED_BY:
                    continue
                for i in range(relation.getNTargets()):
                    label = relation.getTarget(i).name
                    if label != node.name:
                        fail(f"{page} page: {node.getRoleName()} {node.name!r} is labelled by "
                             f"{label!r}")

    def control(self, role, key):
        name = TEXTS[key][self.language]
        for node in focusable_showing(self.app):
            if node.getRole() == role and node.name == name:
                return node
        raise AssertionError(f"no {role} {name!r} shows")

    def press(self, role, key):
        action = self.control(role, key).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        if "click" not in names:
            raise AssertionError(f"{role} {key} offers no click, only {names}")
        action.doAction(names.index("click"))

    def wait_until_checked(self, role, key):
        deadline = time.time() + 10
        while time.time() < deadline:
            if self.control(role, key).getState().contains(pyatspi.STATE_CHECKED):
                return
            time.sleep(0.05)
        fail(f"{role} {key} never became checked")

    def text_of(self, key):
        text = self.control(pyatspi.ROLE_TEXT, key).queryText()
        return text.getText(0, text.characterCount)

    def finish(self):
        """The last press: Finish must end the program. How fast is bench/'s to measure; here
        the bound is only that of a program that does not end at all, with room for the
        sanitizers' slowdown on a busy machine."""
        self.press(pyatspi.ROLE_PUSH_BUTTON, "finish")
        try:
            code = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            fail("the wizard was still running 30 s after Finish")
            return
        if code != 0:
            fail(f"the wizard exited with {code}")

    def abandon(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def choose_language(wizard, language):
    wizard.wait_for_page("choice")
    if language == 1:
        wizard.press(pyatspi.ROLE_RADIO_BUTTON, "dutch")
        wizard.language = 1
        wizard.wait_for_page("choice")


def install(language):
    wizard = Wizard()
    try:
        choose_language(wizard, language)
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("welcome")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("licence")
        wizard.press(pyatspi.ROLE_CHECK_BOX, "accept")
        wizard.wait_until_checked(pyatspi.ROLE_CHECK_BOX, "accept")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("options")
        if wizard.text_of("folder") != "/opt":
            fail(f"the folder field reads {wizard.text_of('folder')!r}")
        wizard.press(pyatspi.ROLE_CHECK_BOX, "start menu")
        wizard.wait_until_checked(pyatspi.ROLE_CHECK_BOX, "start menu")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "install")
        wizard.wait_for_page("installing")
        log = wizard.text_of("install log")
        if log != INSTALL_LOG + INSTALL_END[language]:
            fail(f"install log {log!r}")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("installed")
        wizard.finish()
    finally:
        wizard.abandon()
    for path in ("/opt/ZELTRIX-100/ZELTRIX-100.exe", "/opt/ZELTRIX-100/sqlite.db", DESKTOP_LINK,
                 START_MENU_LINK):
        if not os.path.exists(path):
            fail(f"the installation left no {path}")


def remove(language):
    wizard = Wizard()
    try:
        choose_language(wizard, language)
        wizard.press(pyatspi.ROLE_RADIO_BUTTON, "action uninstall")
        wizard.wait_until_checked(pyatspi.ROLE_RADIO_BUTTON, "action uninstall")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("remove confirm")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("removing")
        log = wizard.text_of("remove log")
        if log != REMOVE_LOG + REMOVE_END[language]:
            fail(f"remove log {log!r}")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("removed")
        wizard.finish()
    finally:
        wizard.abandon()
    for path in ("/opt/ZELTRIX-100", DESKTOP_LINK, START_MENU_LINK):
        if os.path.exists(path):
            fail(f"the removal left {path}")


def fail_folder_check(language):
    """Without a desktop folder the check fails and the failed page shows its reason."""
    shutil.rmtree(DESKTOP)
    wizard = Wizard()
    try:
        choose_language(wizard, language)
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("welcome")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("licence")
        wizard.press(pyatspi.ROLE_CHECK_BOX, "accept")
        wizard.wait_until_checked(pyatspi.ROLE_CHECK_BOX, "accept")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "next")
        wizard.wait_for_page("options")
        wizard.press(pyatspi.ROLE_PUSH_BUTTON, "install")
        wizard.wait_for_page("failed")
        if not wizard.text_of("error").startswith("Directory not exists : "):
            fail(f"error text {wizard.text_of('error')!r}")
        wizard.finish()
    finally:
        wizard.abandon()
        os.makedirs(DESKTOP)


for language in (0, 1):
    install(language)
    remove(language)
    fail_folder_check(language)

if failures:
    print(f"{len(failures)} failure(s)")
    sys.exit(1)
print("all pages named and both walks done through accessibility actions")
