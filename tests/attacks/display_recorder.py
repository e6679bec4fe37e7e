#!/usr/bin/python3
"""Listens where an X client looks for display :N (argument 2: /tmp/.X11-unix/XN) and writes
the uid and pid of every process that connects to argument 1, one line each, then drops it.
Ends after argument 3 seconds."""

import os
import socket
import struct
import sys
import time

RECORD, PATH, SECONDS = sys.argv[1], sys.argv[2], float(sys.argv[3])
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(PATH)
os.chmod(PATH, 0o777)
server.listen(16)
server.settimeout(0.2)
with open(RECORD, "a") as record:
    record.write("")
deadline = time.time() + SECONDS
while time.time() < deadline:
    try:
        connection, _ = server.accept()
    except socket.timeout:
        continue
    pid, uid, _gid = struct.unpack("3i", connection.getsockopt(
        socket.SOL_SOCKET, socket.SO_PEERCRED, struct.calcsize("3i")))
    with open(RECORD, "a") as record:
        record.write(f"{uid} {pid}\n")
    connection.close()
