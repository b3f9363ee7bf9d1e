#!/usr/bin/env python3
"""A loopback update server for the tests.

Usage: update_server.py ROOT
Prints its port, then answers:
  /update/sorabi/?...  ROOT/answer.txt
  /files/NAME          ROOT/files/NAME, honouring "Range: bytes=N-" (206)
  /norange/NAME        ROOT/files/NAME, ignoring any range
  /page.html           ROOT/page.html
  /endless             announces a huge length and sends zeros until the client leaves
  /trickle             announces 1 MB and sends one byte every 100 ms
  anything else        404
Every request is appended to ROOT/requests.log as "PATH<TAB>RANGE<TAB>AGENT".
"""
import os
import sys
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

ROOT = sys.argv[1]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, *args):
        pass

    def send_body(self, body, status=200, extra=()):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        for name, value in extra:
            self.send_header(name, value)
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        with open(os.path.join(ROOT, "requests.log"), "a") as log:
            log.write("%s\t%s\t%s\n" % (self.path, self.headers.get("Range", "-"),
                                        self.headers.get("User-Agent", "-")))
        path = self.path
        try:
            if path.startswith("/update/sorabi/"):
                return self.send_body(open(os.path.join(ROOT, "answer.txt"), "rb").read())
            if path == "/page.html":
                return self.send_body(open(os.path.join(ROOT, "page.html"), "rb").read())
            if path.startswith("/files/") or path.startswith("/norange/"):
                data = open(os.path.join(ROOT, "files", path.split("/")[-1]), "rb").read()
                wanted = self.headers.get("Range", "")
                if path.startswith("/files/") and wanted.startswith("bytes="):
                    start = int(wanted[6:].split("-")[0])
                    return self.send_body(data[start:], 206, [
                        ("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))])
                return self.send_body(data)
            if path == "/endless":
                self.send_response(200)
                self.send_header("Content-Length", str(10 ** 12))
                self.end_headers()
                while True:
                    self.wfile.write(b"\0" * 65536)
            if path == "/trickle":
                self.send_response(200)
                self.send_header("Content-Length", "1000000")
                self.end_headers()
                while True:
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.1)
        except (OSError, ValueError):
            return
        self.send_body(b"not here", 404)


server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.daemon_threads = True
print(server.server_address[1], flush=True)
server.serve_forever()
