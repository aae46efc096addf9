#!/usr/bin/env bash
# Builds the release preset and runs the Google Benchmark suites (medians of 5 repetitions).
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$(nproc)" --target idleship_bench
./build/native-release/bench/idleship_bench --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true "$@"
# Instructions per unit as well (callgrind): times on these machines drift, counts do not.
if command -v valgrind >/dev/null; then scripts/bench_instructions.sh; fi
