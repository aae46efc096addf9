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
printf '%-12s %8s %16s\n' work units instructions/unit
for run in Grow0:2000 GrowSet:500 Grow0x1800:3 Leave1800:3; do
  work=${run%%:*} units=${run##*:}
  valgrind --tool=callgrind --collect-atstart=no --toggle-collect=IdleshipMeasured \
    --callgrind-out-file="$out/$work" "$bin" "$work" "$units" >/dev/null 2>"$out/$work.log" ||
    { cat "$out/$work.log" >&2; exit 1; }
  total=$(awk '/^(summary|totals):/ {print $2; exit}' "$out/$work")
  printf '%-12s %8d %16d\n' "$work" "$units" $((total / units))
done
