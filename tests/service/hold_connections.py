#!/usr/bin/env python3
"""Holds many connections open against idleship-server, as slow or idle clients do.

  hold_connections.py PORT COUNT MODE SECONDS [SOURCE_ADDRESSES]

MODE slow: each connection sends a request line, then one header line every 3 s and never ends
the head. MODE idle: each sends one login with keep-alive, reads the reply and then sits, like a
phone between requests; a connection the server closes is opened again. The connections come from
SOURCE_ADDRESSES, a comma-separated list taken in turn (127.0.0.2 by default; every 127.x address
is loopback on Linux), so that more than one address's connection limit can be held. Prints one
summary line at the end: opened, refused with 503, closed by the server, still open.
"""
import resource
import selectors
import signal
import socket
import sys
import time

port, count, mode, seconds = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], float(sys.argv[4])
sources = (sys.argv[5] if len(sys.argv) > 5 else "127.0.0.2").split(",")
soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, count + 256)), hard))

selector = selectors.DefaultSelector()
stats = {"opened": 0, "refused_503": 0, "closed_by_server": 0}


def request(n):
    return (f"GET /login.php?username=hold{n}&ID=holddevice{n:06d} HTTP/1.1\r\n"
            "Host: 127.0.0.1\r\n").encode()


def open_one(n):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.bind((sources[n % len(sources)], 0))
    sock.connect(("127.0.0.1", port))
    sock.setblocking(False)
    sock.send(request(n) if mode == "slow" else request(n) + b"\r\n")
    stats["opened"] += 1
    selector.register(sock, selectors.EVENT_READ, n)


stopping = False


def stop(*_):
    global stopping
    stopping = True


signal.signal(signal.SIGTERM, stop)
for n in range(count):
    open_one(n)
deadline = time.monotonic() + seconds
next_drip = time.monotonic() + 3
while time.monotonic() < deadline and not stopping:
    for key, _ in selector.select(timeout=0.5):
        sock, n = key.fileobj, key.data
        try:
            data = sock.recv(65536)
        except OSError:
            data = b""
        if data.startswith(b"HTTP/1.1 503"):
            stats["refused_503"] += 1
        if not data:
            stats["closed_by_server"] += 1
            selector.unregister(sock)
            sock.close()
            if mode == "idle":
                open_one(n)
    if mode == "slow" and time.monotonic() >= next_drip:
        next_drip += 3
        for key in list(selector.get_map().values()):
            try:
                key.fileobj.send(b"X-Slow: 1\r\n")
            except OSError:
                pass
print(f"hold {mode}: opened={stats['opened']} refused_503={stats['refused_503']} "
      f"closed_by_server={stats['closed_by_server']} open={len(selector.get_map())}", flush=True)
