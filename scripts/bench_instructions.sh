#!/usr/bin/env bash
# Instructions per unit of the economy's hot paths, counted by callgrind (repeatable on a loaded
# machine, where times are not). Usage: scripts/bench_instructions.sh [binary]; the default builds
# the release preset's idleship_step_counts.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-}
if [[ -z "$bin" ]]; then
  cmake --preset native-release >/dev/null
  cmake --build --preset native-release -j "$(nproc)" --target idleship_step_counts >/dev/null
  bin=./build/native-release/bench/idleship_step_counts
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# Mispredicts are callgrind's model of a simple predictor, not the hardware's: a guide to which
# branches depend on the data, not a count of what a phone's core mispredicts.
printf '%-12s %8s %16s %18s\n' work units instructions/unit mispredicts/unit
for run in Grow0:2000 GrowSet:500 Grow0x1800:3 Leave1800:3 PageFrame:600; do
  work=${run%%:*} units=${run##*:}
  valgrind --tool=callgrind --branch-sim=yes --collect-atstart=no --toggle-collect=IdleshipMeasured \
    --callgrind-out-file="$out/$work" "$bin" "$work" "$units" >/dev/null 2>"$out/$work.log" ||
    { cat "$out/$work.log" >&2; exit 1; }
  # events: Ir Bc Bcm Bi Bim
  read -r total missed < <(awk '/^(summary|totals):/ {print $2, $4 + $6; exit}' "$out/$work")
  printf '%-12s %8d %16d %18.1f\n' "$work" "$units" $((total / units)) \
    "$(awk -v m="$missed" -v u="$units" 'BEGIN {print m / u}')"
done
