#!/usr/bin/env python3
"""Reads what Windows itself reads from a program file, without Windows: the PE header's time
stamp, the manifest, the version details and the icon groups with the first one's images. Prints
them as JSON for the release tests. With --ico FILE, the images of an .ico file instead."""

import hashlib
import json
import struct
import subprocess
import sys


def header_time_stamp(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    return struct.unpack_from("<I", data, pe + 8)[0]


def resource_names(path, kind):
    """The names of every resource of one type, in the file's order, as wrestool lists them."""
    listing = subprocess.run(["wrestool", "-l", f"--type={kind}", path], check=True,
                             capture_output=True, text=True).stdout.split("\n")
    return [line.split("--name=")[1].split()[0].strip("'") for line in filter(None, listing)]


def resource(path, kind, name):
    """One resource, as wrestool extracts it (raw bytes)."""
    return subprocess.run(["wrestool", "-x", "--raw", f"--type={kind}", f"--name={name}", path],
                          check=True, capture_output=True).stdout


def resources(path, kind):
    """Every resource of one type (raw bytes)."""
    return [resource(path, kind, name) for name in resource_names(path, kind)]


def image_facts(width, height, bit_count, image):
    """One image of an icon; a width or height of 0 in an icon directory means 256."""
    return {"Width": width or 256, "Height": height or 256, "BitCount": bit_count,
            "Sha256": hashlib.sha256(image).hexdigest()}


def icon_group_images(path, name):
    """The images of one RT_GROUP_ICON, each from the RT_ICON its directory entry names."""
    group = resource(path, 14, name)
    count = struct.unpack_from("<H", group, 4)[0]
    images = []
    for entry in range(count):
        width, height, _, _, _, bit_count, _, icon = struct.unpack_from("<BBBBHHIH", group,
                                                                        6 + 14 * entry)
        images.append(image_facts(width, height, bit_count, resource(path, 3, icon)))
    return images


def ico_file_images(path):
    """The images of an .ico file, in the facts icon_group_images gives."""
    with open(path, "rb") as ico:
        data = ico.read()
    count = struct.unpack_from("<H", data, 4)[0]
    images = []
    for entry in range(count):
        width, height, _, _, _, bit_count, size, offset = struct.unpack_from("<BBBBHHII", data,
                                                                             6 + 16 * entry)
        images.append(image_facts(width, height, bit_count, data[offset:offset + size]))
    return images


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
    if sys.argv[1] == "--ico":
        print(json.dumps(ico_file_images(sys.argv[2]), indent=1))
        return
    path = sys.argv[1]
    with open(path, "rb") as program:
        data = program.read()
    manifests = resources(path, 24)
    versions = resources(path, 16)
    icon_groups = resource_names(path, 14)
    print(json.dumps({
        "TimeDateStamp": header_time_stamp(data),
        "Manifests": [m.decode("utf-8") for m in manifests],
        "Versions": [version_facts(v) for v in versions],
        "IconGroups": icon_groups,
        "FirstIconGroup": icon_group_images(path, icon_groups[0]) if icon_groups else [],
    }, indent=1))


if __name__ == "__main__":
    main()
