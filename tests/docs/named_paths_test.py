#!/usr/bin/env python3
"""Every path the README and the documents name exists in the checkout.

A path is a Markdown link's relative target (read from the document's own folder), or a name in
backticks that starts with one of the project's top folders (read from the top). Globs and
placeholders (`*`, `NAME`, `...`) name no one file and are left out; a trailing `/` names a
folder. Prints "N passed, N failed" as its last line; exits 1 when a path is missing.
"""
import pathlib
import re
import sys

top = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parents[2])
folders = ("app/", "wizard/", "i18n/", "install/", "payload/", "tests/", "bench/", "cmake/",
           "scripts/", "docs/", ".ci/")
documents = [top / "README.md"] + sorted((top / "docs").rglob("*.md")) + [
    p for p in sorted(top.rglob("README.md"))
    if p != top / "README.md" and not any(part.startswith("build") for part in p.parts)]

link = re.compile(r"\]\(([^)#\s]+)(?:#[^)]*)?\)")
quoted = re.compile(r"`([^`\s]+)`")
placeholder = re.compile(r"[*<>{}$]|\.\.\.|\b[A-Z]{3,}\b(?<!README)")


def named_paths(document):
    text = document.read_text(encoding="utf-8")
    for target in link.findall(text):
        if "://" in target or target.startswith("mailto:"):
            continue
        yield target, document.parent / target
    for name in quoted.findall(text):
        name = name.rstrip(".,;:")
        if not name.startswith(folders) or placeholder.search(name):
            continue
        # A file named with its folder's files, "install/platform.h + ...", or a line number.
        name = name.split(":")[0]
        yield name, top / name


passed = failed = 0
for document in documents:
    for name, path in named_paths(document):
        if path.exists():
            passed += 1
        else:
            failed += 1
            print(f"{document.relative_to(top)}: names {name}, which is not there")
print(f"{passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
