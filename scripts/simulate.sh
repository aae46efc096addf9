#!/usr/bin/env bash
# Builds the release CLI and runs the greedy-player progression simulator, e.g.
#   scripts/simulate.sh --rounds 3 --csv build/timeline.csv
# Options: --hours N (give a round up after N hours, default 200), --rounds N (default 2),
# --csv FILE (also write the hourly timeline as CSV).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$(nproc)" --target idleship >/dev/null
exec ./build/native-release/native/idleship simulate "$@"
