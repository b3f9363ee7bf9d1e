#!/usr/bin/env python3
"""A loopback internet radio whose StreamTitle changes every few seconds.

Usage: icy_titles.py MP3 SECONDS NAME ENCODING:TITLE...
Prints the port it listens on, then serves the MP3 (128 kbit/s) in a loop with ICY metadata
to every client; each metadata block carries the title of its place in the stream, encoded
as given (utf-8, cp949), the titles taking turns every SECONDS of audio. Counting audio
rather than wall time keeps the change points where a listener hears them, however much
the sockets buffer.
"""
import socket
import sys
import threading

META_INT = 8192


def serve(conn, audio, seconds, name, titles):
    request = b""
    while b"\r\n\r\n" not in request:
        data = conn.recv(1024)
        if not data:
            return
        request += data
    head = b"HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name:" + name + b"\r\n"
    wants_meta = b"icy-metadata: 1" in request.lower()
    if wants_meta:
        head += b"icy-metaint:%d\r\n" % META_INT
    conn.sendall(head + b"\r\n")
    per_title = int(seconds * 128000 / 8)
    at, sent = 0, 0
    while True:
        chunk = b""
        while len(chunk) < META_INT:
            take = min(META_INT - len(chunk), len(audio) - at)
            chunk += audio[at:at + take]
            at = (at + take) % len(audio)
        if wants_meta:
            title = titles[(sent // per_title) % len(titles)]
            meta = b"StreamTitle='" + title + b"';StreamUrl='';"
            meta += b"\0" * (-len(meta) % 16)
            chunk += bytes([len(meta) // 16]) + meta
        conn.sendall(chunk)
        sent += META_INT


def main():
    audio = open(sys.argv[1], "rb").read()
    seconds = float(sys.argv[2])
    name = sys.argv[3].encode("utf-8")
    titles = []
    for arg in sys.argv[4:]:
        encoding, title = arg.split(":", 1)
        titles.append(title.encode(encoding))
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    while True:
        conn, _ = listener.accept()
        conn.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 16384)
        threading.Thread(target=lambda c=conn: guarded(c, audio, seconds, name, titles),
                         daemon=True).start()


def guarded(conn, *args):
    try:
        serve(conn, *args)
    except OSError:
        pass
    finally:
        conn.close()


if __name__ == "__main__":
    main()
