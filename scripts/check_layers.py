#!/usr/bin/env python3
"""Fails when a file under src/ includes a layer above its own, a controller it is not listed for,
or a host library. The layers, lowest first, and what each may include:"""
import pathlib
import re
import sys

LAYERS = {
    "platform": set(),
    "scene": {"platform"},
    "state": set(),
    "tables": {"state"},
    "rules": {"state", "tables"},
    "kit": {"platform", "scene", "state", "tables", "rules"},
}
CONTROLLER_FOLDERS = {"presentation", "facilities", "progression", "services"}
CONTROLLER_MAY = {"platform", "scene", "state", "tables", "rules", "kit"}
TOP = "game"  # may include everything

# The controllers each controller calls (its use... fields), by file stem. Anything else in a
# controller folder is off limits to it.
PEERS = {
    "presentation/help": set(),
    "presentation/set": set(),
    "presentation/story": set(),
    "presentation/item": {"presentation/help"},
    "facilities/planet": {"presentation/help", "presentation/story"},
    "facilities/machining": {"presentation/help", "presentation/story"},
    "facilities/electric": {"presentation/help"},
    "facilities/exe": {"presentation/help", "presentation/item"},
    "facilities/build": {"presentation/help", "facilities/machining", "progression/science"},
    "progression/science": {"presentation/help", "presentation/item", "presentation/story",
                            "facilities/machining", "progression/science_trees"},
    "progression/science_trees": set(),
    "progression/truth": {"presentation/help", "presentation/item"},
    "progression/re_start": {"presentation/help"},
    "progression/space_time": {"presentation/help"},
    "progression/main_ship": {"presentation/set", "facilities/planet", "facilities/machining"},
    "services/save": {"presentation/help", "presentation/set"},
    "services/net": {"presentation/help", "services/ad_buff", "services/save"},
    "services/ad_buff": {"presentation/help", "services/net", "services/save",
                         "services/video_ad"},
    "services/video_ad": {"services/ad_buff"},
}
# Libraries only a host may use: the game library knows no browser, network, file or database.
HOST_ONLY = re.compile(r"#include\s*<(emscripten|curl/|openssl/|httplib|sqlite3|libpq|boost/|"
                       r"fstream|filesystem|unistd|sys/)")
INCLUDE = re.compile(r'#include\s*"([^"]+)"')


def main() -> int:
    root = pathlib.Path(__file__).resolve().parent.parent / "src"
    errors = []
    for path in sorted(root.rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root)
        layer, stem = rel.parts[0], f"{rel.parts[0]}/{path.stem}"
        for n, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            where = f"src/{rel}:{n}"
            if HOST_ONLY.search(line):
                errors.append(f"{where}: host library in the game library: {line.strip()}")
                continue
            m = INCLUDE.search(line)
            if not m:
                continue
            target = m.group(1)
            to_layer = target.split("/")[0]
            to_stem = target.rsplit(".", 1)[0]
            if to_layer == layer and layer not in CONTROLLER_FOLDERS:
                continue
            if to_stem == stem:
                continue
            if layer == TOP:
                continue
            if layer in LAYERS:
                ok = to_layer in LAYERS[layer]
            elif layer in CONTROLLER_FOLDERS:
                ok = to_layer in CONTROLLER_MAY or to_stem in PEERS.get(stem, set())
            else:
                errors.append(f"{where}: src/{layer}/ is not a known layer")
                break
            if not ok:
                errors.append(f"{where}: {stem} may not include {target}")
    for e in errors:
        print(e)
    if errors:
        print(f"layer check: {len(errors)} forbidden includes")
        return 1
    print("layer check clean")
    return 0


if __name__ == "__main__":
    sys.exit(main())
