#!/usr/bin/env python3
"""Pastes lines into `idleship play` in one write and keeps the input open: every line must run at
once, without waiting for another keystroke. Usage: terminal_paste.py <idleship> <work dir>"""
import os
import selectors
import subprocess
import sys
import time

cli, work = sys.argv[1], sys.argv[2]
data = os.path.join(work, "terminal-paste-data")
os.makedirs(data, exist_ok=True)
proc = subprocess.Popen([cli, "play"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                        env=dict(os.environ, IDLESHIP_DATA=data))
wanted = [b'{"error":"no node: PastedOne"}', b'{"error":"no node: PastedTwo"}',
          b'{"error":"clock needs whole local seconds since 0001-01-01"}']
proc.stdin.write(b"tree PastedOne\ntree PastedTwo\nclock soon\n")
proc.stdin.flush()
out = b""
sel = selectors.DefaultSelector()
sel.register(proc.stdout, selectors.EVENT_READ)
deadline = time.monotonic() + 20
while not all(w in out for w in wanted) and time.monotonic() < deadline:
    if sel.select(timeout=0.5):
        chunk = os.read(proc.stdout.fileno(), 65536)
        if not chunk:
            break
        out += chunk
missing = [w.decode() for w in wanted if w not in out]
proc.stdin.write(b"quit\n")
proc.stdin.close()
proc.wait(timeout=20)
if missing:
    sys.exit(f"pasted lines did not run while the input stayed open: {missing}\n{out.decode()[-2000:]}")
if proc.returncode != 0:
    sys.exit(f"idleship play exited with {proc.returncode}")
print("pasted lines ran at once")
