#!/usr/bin/env python3
"""A local RFC 3161 time-stamp authority for the signing tests: an HTTP server on 127.0.0.1 that
answers each POST of an application/timestamp-query with `openssl ts -reply`, signed by the
given TSA certificate and key. With --silent it takes each request and never answers, as a
server that hangs does. Writes its port to --port-file once it listens."""

import argparse
import http.server
import os
import subprocess
import tempfile
import threading


def read_body(handler):
    if handler.headers.get("Transfer-Encoding", "").lower() == "chunked":
        body = b""
        while True:
            size = int(handler.rfile.readline().split(b";")[0], 16)
            if size == 0:
                handler.rfile.readline()
                return body
            body += handler.rfile.read(size)
            handler.rfile.readline()
    return handler.rfile.read(int(handler.headers.get("Content-Length", 0)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--signer", required=True, help="TSA certificate, PEM")
    parser.add_argument("--key", required=True, help="TSA private key, PEM")
    parser.add_argument("--chain", required=True, help="CA certificates put in each reply, PEM")
    parser.add_argument("--port-file", required=True)
    parser.add_argument("--silent", action="store_true")
    options = parser.parse_args()

    # Beside the port file, so that whoever removes that folder removes this one too.
    work = tempfile.mkdtemp(prefix="tsa-",
                            dir=os.path.dirname(os.path.abspath(options.port_file)))
    config = os.path.join(work, "tsa.cnf")
    with open(os.path.join(work, "serial"), "w") as serial:
        serial.write("01\n")
    with open(config, "w") as out:
        out.write(f"""[tsa]
default_tsa = local
[local]
serial = {work}/serial
signer_cert = {options.signer}
signer_key = {options.key}
certs = {options.chain}
signer_digest = sha256
default_policy = 1.3.6.1.4.1.4146.2.3
digests = sha256, sha384, sha512
accuracy = secs:1
ess_cert_id_alg = sha256
""")
    lock = threading.Lock()  # one serial file: one reply at a time

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_POST(self):
            query = read_body(self)
            if options.silent:
                threading.Event().wait()
            if self.headers.get("Content-Type") != "application/timestamp-query":
                self.send_error(415, "expected application/timestamp-query")
                return
            with lock:
                with open(os.path.join(work, "query"), "wb") as out:
                    out.write(query)
                made = subprocess.run(
                    ["openssl", "ts", "-reply", "-config", config,
                     "-queryfile", os.path.join(work, "query"), "-out", os.path.join(work, "reply")],
                    capture_output=True)
                if made.returncode != 0:
                    self.send_error(500, made.stderr.decode(errors="replace").strip())
                    return
                with open(os.path.join(work, "reply"), "rb") as reply_file:
                    reply = reply_file.read()
            self.send_response(200)
            self.send_header("Content-Type", "application/timestamp-reply")
            self.send_header("Content-Length", str(len(reply)))
            self.end_headers()
            self.wfile.write(reply)

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    with open(options.port_file + ".part", "w") as out:
        out.write(f"{server.server_address[1]}\n")
    os.replace(options.port_file + ".part", options.port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
