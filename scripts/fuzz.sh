#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time over its checked-in
# corpus. New inputs go to build/fuzz/<target>-work; crashes to build/fuzz/artifacts.
#   scripts/fuzz.sh [seconds]   (default 60)
# The targets run all at once, each for its seconds of one core: with more targets than cores
# (FUZZ_JOBS, default all of them) each runs seconds * targets / cores of wall time, as they share
# the cores, rather than some waiting for a core while another stands idle at the end. A target's
# output follows once it is done.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-60}"
JOBS="${FUZZ_JOBS:-$(nproc)}"
# The salt of the main build (its cache when configured, else the default in CMakeLists.txt).
SALT="$(sed -n 's/^IDLESHIP_SAVE_SALT:STRING=//p' build/native-debug/CMakeCache.txt 2>/dev/null || true)"
if [[ -z "$SALT" ]]; then
  SALT="$(sed -n 's/^set(IDLESHIP_SAVE_SALT "\([^"]*\)".*/\1/p' CMakeLists.txt)"
fi
cmake -S tests/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DIDLESHIP_SAVE_SALT="$SALT" >/dev/null
cmake --build build/fuzz -j "$(nproc)"
mkdir -p build/fuzz/artifacts

fuzz() {
  local target=$1 work="build/fuzz/$1-work"
  mkdir -p "$work"
  "build/fuzz/fuzz_${target}" -max_total_time="$WALL_SECONDS" -max_len=65536 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
    "$work" "tests/fuzz/${target}/corpus" >"build/fuzz/${target}.log" 2>&1
}
declare -A pids=()
failed=0
# Prints the output of the target that ends next and remembers whether it failed.
reap() {
  local pid status=0 target
  wait -n -p pid "${!pids[@]}" || status=$?
  target=${pids[$pid]}
  unset "pids[$pid]"
  echo "== fuzz: ${target} done (exit ${status})"
  cat "build/fuzz/${target}.log"
  ((status == 0)) || failed=1
}
TARGETS=(save_text service_parsers runner)
WALL_SECONDS=$SECONDS_PER_TARGET
if ((${#TARGETS[@]} > JOBS)); then
  WALL_SECONDS=$(((SECONDS_PER_TARGET * ${#TARGETS[@]} + JOBS - 1) / JOBS))
fi
for target in "${TARGETS[@]}"; do
  echo "fuzzing ${target} for ${WALL_SECONDS} s (${SECONDS_PER_TARGET} s of a core, ${JOBS} cores)"
  fuzz "$target" &
  pids[$!]=$target
done
while ((${#pids[@]})); do reap; done
exit "$failed"
