"""The wizard program as the tests in this folder reach it: over the accessibility bus alone."""

import os
import time

import pyatspi


def descendants(node):
    """Every accessible object below `node`, depth first."""
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def process_tree(pid):
    """`pid` and every process below it: a program started through sudo or pkexec shows its
    window from a child, or from a copy that pkexec started."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    # The name in parentheses may hold spaces: the parent follows its end.
                    parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except (OSError, IndexError, ValueError):
                pass
    tree = {pid}
    grew = True
    while grew:
        below = {child for child, parent in parents.items() if parent in tree} - tree
        tree |= below
        grew = bool(below)
    return tree


def wait_for_registry(seconds=30):
    """The accessibility bus and its registry up and answering, before Orca or the wizard."""
    deadline = time.time() + seconds
    while True:
        try:
            pyatspi.Registry.getDesktop(0).childCount
            return
        except Exception as error:  # the bus is still coming up
            if time.time() > deadline:
                raise SystemExit(f"FAIL: the accessibility registry never answered: {error}")
            time.sleep(0.2)


def find_application(process, seconds=30):
    """The application object of the started program `process` (or of a process it started),
    once its toolkit's bridge has registered it on the bus; None if that does not happen within
    `seconds`."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        tree = process_tree(process.pid)
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() in tree:
                return app
        time.sleep(0.2)
    return None


def showing(app, role, name=None):
    """The first showing object below `app` of `role` (and `name`), or None. Roles are compared
    as pyatspi's constants: their names change between versions of AT-SPI ("push button" became
    "button" in at-spi2-core 2.56)."""
    for node in descendants(app):
        if (node.getRole() == role and (name is None or node.name == name)
                and node.getState().contains(pyatspi.STATE_SHOWING)):
            return node
    return None


def wait_for_showing(app, role, name, seconds=10):
    """The showing `role` named `name`, waited for up to `seconds`; AssertionError if none."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        node = showing(app, role, name)
        if node is not None:
            return node
        time.sleep(0.1)
    raise AssertionError(f"no {role} {name!r} shows")


def click(node):
    """The object's own click action, as a screen reader's command does it."""
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "click" not in names:
        raise AssertionError(f"{node.getRoleName()} {node.name!r} offers no click, only {names}")
    action.doAction(names.index("click"))
