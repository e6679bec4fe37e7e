"""The wizard program as the tests in this folder reach it: over the accessibility bus alone."""

import time

import pyatspi


def descendants(node):
    """Every accessible object below `node`, depth first."""
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def find_application(process, seconds=30):
    """The application object of the started program `process`, once its toolkit's bridge has
    registered it on the bus; None if that does not happen within `seconds`."""
    deadline = time.time() + seconds
    while time.time() < deadline:
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid:
                return app
        time.sleep(0.2)
    return None
