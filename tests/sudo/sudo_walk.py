#!/usr/bin/python3
"""Walks one run of the wizard that another process started, over the accessibility bus:
"install" (both links) or "remove". Writes the log the wizard shows to argument 2 and the page
it ended on ("installed", "removed" or "failed", with the error text) to argument 3.

The wizard runs as root through sudo, so its process id is not ours to know: it is found by its
name, the only one of that name on the bus.
"""

import sys
import time

sys.path.insert(0, sys.path[0] + "/../a11y")
import pyatspi  # noqa: E402

from wizard_on_bus import click, showing, wait_for_showing  # noqa: E402

WALK, LOG_FILE, END_FILE = sys.argv[1], sys.argv[2], sys.argv[3]
NAME = "zeltrix-setup"


def find_wizard(seconds=60):
    deadline = time.time() + seconds
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == NAME:
                return app
        time.sleep(0.2)
    raise SystemExit("the wizard never showed up on the accessibility bus")


def wait_for(app, role, name, seconds=20):
    try:
        return wait_for_showing(app, role, name, seconds)
    except AssertionError as error:
        raise SystemExit(str(error)) from None


def press(app, role, name):
    click(wait_for(app, role, name))


def check(app, role, name):
    press(app, role, name)
    deadline = time.time() + 10
    while not wait_for(app, role, name).getState().contains(pyatspi.STATE_CHECKED):
        if time.time() > deadline:
            raise SystemExit(f"{role} {name!r} never became checked")
        time.sleep(0.05)


def text(node):
    content = node.queryText()
    return content.getText(0, content.characterCount)


def first_of(app, choices, seconds=60):
    """Which of (role, name) shows first."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        for choice in choices:
            if showing(app, *choice) is not None:
                return choice
        time.sleep(0.1)
    raise SystemExit(f"none of {[f'{role} {name!r}' for role, name in choices]} showed")


app = find_wizard()
wait_for(app, pyatspi.ROLE_RADIO_BUTTON, "Install")
log = ""
if WALK == "install":
    press(app, pyatspi.ROLE_PUSH_BUTTON, "Next")
    wait_for(app, pyatspi.ROLE_PUSH_BUTTON, "Previous")  # the welcome page
    press(app, pyatspi.ROLE_PUSH_BUTTON, "Next")
    check(app, pyatspi.ROLE_CHECK_BOX, "I accept the terms in the Freeware License Agreement")
    press(app, pyatspi.ROLE_PUSH_BUTTON, "Next")
    # The desktop box starts ticked, through sudo as for anyone.
    if not wait_for(app, pyatspi.ROLE_CHECK_BOX, "Shortcut to desktop").getState().contains(
            pyatspi.STATE_CHECKED):
        raise SystemExit("the desktop box is not ticked at the start")
    check(app, pyatspi.ROLE_CHECK_BOX, "Shortcut to Start Menu")
    press(app, pyatspi.ROLE_PUSH_BUTTON, "Install")
    ended = first_of(app, [(pyatspi.ROLE_TEXT, "Install software."),
                           (pyatspi.ROLE_TEXT, "Installation not completed.")])
    if ended[1] == "Install software.":
        log = text(wait_for(app, pyatspi.ROLE_TEXT, "Install software."))
        press(app, pyatspi.ROLE_PUSH_BUTTON, "Next")
        ended = first_of(app, [(pyatspi.ROLE_PUSH_BUTTON, "Finish")])
    end = "installed"
else:
    check(app, pyatspi.ROLE_RADIO_BUTTON, "Uninstall")
    press(app, pyatspi.ROLE_PUSH_BUTTON, "Next")
    wait_for(app, pyatspi.ROLE_PUSH_BUTTON, "Previous")  # the confirmation page
    press(app, pyatspi.ROLE_PUSH_BUTTON, "Next")
    log = text(wait_for(app, pyatspi.ROLE_TEXT, "Remove software."))
    press(app, pyatspi.ROLE_PUSH_BUTTON, "Next")
    first_of(app, [(pyatspi.ROLE_PUSH_BUTTON, "Finish")])
    end = "removed"
error = showing(app, pyatspi.ROLE_TEXT, "Installation not completed.")
if error is not None:
    end = "failed: " + text(error)
with open(LOG_FILE, "w", encoding="utf-8", newline="") as out:
    out.write(log)
with open(END_FILE, "w", encoding="utf-8", newline="") as out:
    out.write(end + "\n")
press(app, pyatspi.ROLE_PUSH_BUTTON, "Finish")
