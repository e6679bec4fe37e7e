#!/usr/bin/env python3
"""Lists a Windows program's delay-load imports as its delay-load helper reads them: for each
DLL, the descriptor's import address table and the section it lies in. The helper writes a
function's address into that table on its first call, so the section must be writable; in a
read-only one the program faults at its first call into the DLL.
The linker names no delay-import table in the PE header; the descriptors are found by their
symbols in the program's debug file beside it (PROGRAM.debug).
Usage: delay_imports.py PROGRAM
Exit code 0 when there is at least one descriptor and every table lies in a writable section."""

import re
import struct
import subprocess
import sys

IMAGE_SCN_MEM_WRITE = 0x80000000
DESCRIPTOR = struct.Struct("<8I")  # attributes, then RVAs of name, handle, IAT, INT, bound, unload; time


def sections(data):
    """(name, rva, virtual size, file offset, file size, flags) of each section."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    count, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    first = pe + 24 + optional_size
    found = []
    for at in range(first, first + 40 * count, 40):
        name = data[at:at + 8].rstrip(b"\0").decode("ascii", "replace")
        size, rva, raw_size, raw_at = struct.unpack_from("<4I", data, at + 8)
        flags = struct.unpack_from("<I", data, at + 36)[0]
        found.append((name, rva, size, raw_at, raw_size, flags))
    return found


def section_of(table, rva):
    for section in table:
        if section[1] <= rva < section[1] + max(section[2], section[4]):
            return section
    return None


def read_at(data, table, rva, length):
    section = section_of(table, rva)
    if section is None:
        return None
    at = section[3] + rva - section[1]
    return data[at:at + length]


def text_at(data, table, rva):
    raw = read_at(data, table, rva, 256)
    return raw.split(b"\0")[0].decode("ascii", "replace") if raw else "?"


def main():
    program = sys.argv[1]
    try:
        with open(program, "rb") as file:
            data = file.read()
        with open(program + ".debug", "rb") as file:
            debug_table = sections(file.read())
    except OSError as error:
        print(f"  cannot read {error.filename}: {error.strerror}")
        return 1
    table = sections(data)
    listing = subprocess.run(["x86_64-w64-mingw32-objdump", "-t", program + ".debug"],
                             check=True, capture_output=True, text=True).stdout
    # [ 123](sec  1)(fl 0x00)(ty    0)(scl   2) (nx 0) 0x00000000000012a0 __DELAY_IMPORT_DESCRIPTOR_x
    symbol = re.compile(r"\(sec +(\d+)\).* 0x([0-9a-f]+) (__DELAY_IMPORT_DESCRIPTOR_\S+)$")
    descriptors = sorted({(int(m[1]), int(m[2], 16), m[3])
                          for m in map(symbol.search, listing.splitlines()) if m})
    if not descriptors:
        print("  no delay-import descriptors in the program's symbols")
        return 1
    faults = 0
    for number, offset, name in descriptors:
        rva = debug_table[number - 1][1] + offset
        raw = read_at(data, table, rva, DESCRIPTOR.size)
        if raw is None or len(raw) < DESCRIPTOR.size:
            print(f"  {name}: no descriptor at {rva:#x}")
            faults += 1
            continue
        attributes, dll, _, iat, _, _, _, _ = DESCRIPTOR.unpack(raw)
        section = section_of(table, iat)
        if attributes != 1 or section is None:
            print(f"  {name}: not a descriptor of RVAs at {rva:#x}")
            faults += 1
            continue
        writable = bool(section[5] & IMAGE_SCN_MEM_WRITE)
        print(f"  {text_at(data, table, dll)}: import address table at {iat:#x} in {section[0]} "
              f"({'writable' if writable else 'read-only'})")
        faults += not writable
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
