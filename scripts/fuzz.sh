#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its checked-in
# corpus. New inputs go to build/fuzz/<target>-work; crashes to build/fuzz/artifacts.
#   scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-60}"
# The salt of the main build (its cache when configured, else the default in CMakeLists.txt).
SALT="$(sed -n 's/^IDLESHIP_SAVE_SALT:STRING=//p' build/native-debug/CMakeCache.txt 2>/dev/null || true)"
if [[ -z "$SALT" ]]; then
  SALT="$(sed -n 's/^set(IDLESHIP_SAVE_SALT "\([^"]*\)".*/\1/p' CMakeLists.txt)"
fi
cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDLESHIP_SAVE_SALT="$SALT" >/dev/null
cmake --build build/fuzz -j "$(nproc)"
mkdir -p build/fuzz/artifacts
for target in save_text service_parsers runner; do
  work="build/fuzz/${target}-work"
  mkdir -p "$work"
  echo "fuzzing ${target} for ${SECONDS_PER_TARGET} s"
  "build/fuzz/fuzz_${target}" -max_total_time="$SECONDS_PER_TARGET" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
    "$work" "tests/fuzz/${target}/corpus"
done
