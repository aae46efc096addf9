#!/usr/bin/env bash
# The browser figures of a late game on a phone (web/tests/frame.bench.mjs): the tick frame and the
# auto-save frame with their script, style, layout and paint from a Chromium trace, the cold and
# warm 1800-tick payout, and the time to the start panel from idleship-server. A benchmark: it
# prints figures, no verdict, and is not part of scripts/test.sh.
#
#   scripts/bench_browser.sh [RUNS] [NAME=WASM_BUILD_DIR ...]
#
# Builds the wasm preset and idleship-server (native release). Without builds it measures this
# tree's build/wasm; name others (a git worktree's build, say) to measure them side by side, in
# turns: scripts/bench_browser.sh 5 old=/tmp/old/build/wasm new=build/wasm
# FRAME_TICKS sets the ticks traced per run (20, one a second).
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-5}"
shift || true
bash scripts/setup.sh >/dev/null
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$(nproc)" --target idleship-server >/dev/null
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$(nproc)" >/dev/null
BUILDS=("$@")
[[ ${#BUILDS[@]} -gt 0 ]] || BUILDS=("build=$PWD/build/wasm")
for i in "${!BUILDS[@]}"; do
  name="${BUILDS[$i]%%=*}"
  dir="${BUILDS[$i]#*=}"
  BUILDS[$i]="$name=$(realpath "$dir")"
done
cd web
IDLESHIP_SERVER="$PWD/../build/native-release/server/idleship-server" \
  node tests/frame.bench.mjs "$RUNS" "${BUILDS[@]}"
