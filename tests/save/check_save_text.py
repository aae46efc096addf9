#!/usr/bin/env python3
"""Checks the save text with tools independent of the game's own code.

The digest is recomputed with Python's hashlib over the UTF-8 bytes of J followed by the salt,
the members of J must come in the declaration order of the fields of core::GameData (read from
its header), and the values must be the ones the script set.

usage: check_save_text.py <idleship CLI> <salt> <game_data.h>
"""
import hashlib
import json
import re
import subprocess
import sys


SCRIPT = """new
newgame
set Raw[1] 0.1
set Material[22] 123456.75
set CollectLv[25] 30
set AutoSet[20] 2.5
set Yabou 9007199254740993
set UserName "硅基 \\"一号\\"\\n"
set ADAllow true
set GameStage 2
savetext
"""


def declared_fields(header):
    """Field names of struct GameData, in declaration order."""
    text = open(header, encoding="utf-8").read()
    body = text[text.index("struct GameData {"):]
    body = body[:body.index("\n};")]
    names = []
    for line in body.splitlines():
        m = re.match(r"\s*(?:IntArray|DoubleArray|int32_t|int64_t|std::string|bool)\s+(\w+)\s*(?:=(?!=)|;)",
                     line)
        if m:
            names.append(m.group(1))
    return names


def main():
    cli, salt, header = sys.argv[1:4]
    if len(salt.encode("ascii")) != 8:
        sys.exit("the salt must be 8 ASCII characters")
    out = subprocess.run([cli, "run"], input=SCRIPT.encode("utf-8"), capture_output=True,
                         check=True).stdout.decode("utf-8")
    text = json.loads(out.strip().splitlines()[-1])
    j, check, digest = text[:-37], text[-37:-32], text[-32:]
    failures = []
    if check != "Check":
        failures.append("the 5 characters before the digest are %r" % check)
    expected = hashlib.md5((j + salt).encode("utf-8")).hexdigest()
    if digest != expected:
        failures.append("digest %s, hashlib says %s" % (digest, expected))

    pairs = json.loads(j, object_pairs_hook=lambda kv: kv)
    names = [k for k, _ in pairs]
    fields = declared_fields(header)
    if len(fields) != 63:
        failures.append("read %d fields from %s, expected 63" % (len(fields), header))
    if names != fields:
        failures.append("member order differs from the declarations:\n  %s\n  %s" % (names, fields))
    values = dict(pairs)
    for key, want in [("UserName", '硅基 "一号"\n'), ("ADAllow", True), ("Yabou", 9007199254740993),
                      ("GameStage", 2), ("Round", 1), ("Set3", 1)]:
        if values.get(key) != want:
            failures.append("%s is %r, expected %r" % (key, values.get(key), want))
    lengths = {"Raw": 100, "CollectLv": 100, "ExeLvMax": 50, "TruthCollect": 10, "AutoSet": 21,
               "AutoSetScience": 10}
    for key, n in lengths.items():
        if len(values[key]) != n:
            failures.append("%s has %d entries, expected %d" % (key, len(values[key]), n))
    if values["Raw"][1] != 0.1 or values["Material"][22] != 123456.75 or values["AutoSet"][20] != 2.5:
        failures.append("doubles did not survive: %r %r %r" % (
            values["Raw"][1], values["Material"][22], values["AutoSet"][20]))
    if values["CollectLv"][25] != 30:
        failures.append("CollectLv[25] is %r" % values["CollectLv"][25])
    if failures:
        print("\n".join(failures))
        sys.exit(1)
    print("save text ok: %d members in field order, digest %s matches hashlib" % (len(names), digest))


if __name__ == "__main__":
    main()
