#!/usr/bin/python3
"""Every test that skipped, one a line as "NAME: REASON", from what the test runs left behind.

Usage: skipped_tests.py [--from WHERE] FILE...
A FILE ending in .xml is ctest's JUnit output (ctest --output-junit): each test ctest counts as not
run, and each case a test that ran said it skipped ("[ SKIPPED  ] Suite.Test, case ...: why").
Any other FILE is the output of a test program run by hand: the skips it listed at its end
("skipped: Suite.Test: why") and the cases it skipped. WHERE goes before each name.
"""

import re
import sys
import xml.etree.ElementTree as ElementTree

CASE = re.compile(r"^\[ SKIPPED  \] (.+?, case .*?): (.*)$", re.M)
LISTED = re.compile(r"^skipped: (\S+): (.*)$", re.M)


def reason(output, fallback):
    """The reason a skipped test gave in its output: the gtest skip message, or a script's SKIP
    line; ctest's own words when it gave none."""
    for pattern in (r"^skipped: \S+: (.+)$", r"^SKIP: (.+)$", r": Skipped\n(.+)$"):
        found = re.search(pattern, output, re.M)
        if found and found.group(1).strip():
            return found.group(1).strip()
    return fallback


def main(arguments):
    where = ""
    if arguments[:1] == ["--from"]:
        where, arguments = arguments[1] + ": ", arguments[2:]
    lines = []
    for path in arguments:
        if path.endswith(".xml"):
            for case in ElementTree.parse(path).getroot().iter("testcase"):
                output = case.findtext("system-out") or ""
                if case.get("status") == "notrun":
                    skipped = case.find("skipped")
                    fallback = skipped.get("message") if skipped is not None else "not run"
                    lines.append(f"{case.get('name')}: {reason(output, fallback)}")
                lines += [f"{name}: {why}" for name, why in CASE.findall(output)]
        else:
            with open(path, errors="replace") as log:
                output = log.read()
            lines += [f"{name}: {why}" for pattern in (LISTED, CASE)
                      for name, why in pattern.findall(output)]
    for line in lines:
        print(where + line)


if __name__ == "__main__":
    main(sys.argv[1:])
