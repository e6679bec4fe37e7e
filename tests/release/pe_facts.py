#!/usr/bin/env python3
"""Reads what Windows itself reads from a program file, without Windows: the PE header's time
stamp, the manifest and the version details. Prints them as JSON for the release tests."""

import json
import struct
import subprocess
import sys


def header_time_stamp(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    return struct.unpack_from("<I", data, pe + 8)[0]


def resources(path, kind):
    """Every resource of one type, as wrestool extracts it (raw bytes)."""
    listing = subprocess.run(["wrestool", "-l", f"--type={kind}", path], check=True,
                             capture_output=True, text=True).stdout.split("\n")
    found = []
    for line in filter(None, listing):
        name = line.split("--name=")[1].split()[0]
        found.append(subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}",
                                     f"--name={name}", path],
                                    check=True, capture_output=True).stdout)
    return found


def read_node(data, at):
    """One node of a VS_VERSIONINFO tree: (key, value, children, end)."""
    length, value_length, is_text = struct.unpack_from("<HHH", data, at)
    end = at + length
    key_start = at + 6
    key_end = key_start
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_start:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    if is_text:
        raw = data[value_at:value_at + 2 * value_length]
        value = raw.decode("utf-16-le").rstrip("\0")
        value_end = value_at + 2 * value_length
    else:
        value = data[value_at:value_at + value_length]
        value_end = value_at + value_length
    children = []
    child = (value_end + 3) & ~3
    while child < end:
        node = read_node(data, child)
        children.append(node)
        child = (node[3] + 3) & ~3
    return key, value, children, end


def version_facts(block):
    key, fixed, children, _ = read_node(block, 0)
    assert key == "VS_VERSION_INFO", key
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from("<6I", fixed, 0)
    assert signature == 0xFEEF04BD

    def numbers(ms, ls):
        return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"

    facts = {"FixedFileVersion": numbers(file_ms, file_ls),
             "FixedProductVersion": numbers(product_ms, product_ls),
             "StringTables": {}, "Translations": []}
    for child_key, _, grandchildren, _ in children:
        if child_key == "StringFileInfo":
            for table_key, _, strings, _ in grandchildren:
                facts["StringTables"][table_key] = {k: v for k, v, _, _ in strings}
        elif child_key == "VarFileInfo":
            for var_key, var_value, _, _ in grandchildren:
                if var_key == "Translation":
                    for at in range(0, len(var_value), 4):
                        language, code_page = struct.unpack_from("<HH", var_value, at)
                        facts["Translations"].append([language, code_page])
    return facts


def main():
    path = sys.argv[1]
    with open(path, "rb") as program:
        data = program.read()
    manifests = resources(path, 24)
    versions = resources(path, 16)
    print(json.dumps({
        "TimeDateStamp": header_time_stamp(data),
        "Manifests": [m.decode("utf-8") for m in manifests],
        "Versions": [version_facts(v) for v in versions],
    }, indent=1))


if __name__ == "__main__":
    main()
