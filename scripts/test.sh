#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors under ASan+UBSan, and runs
# every test suite. Prints the phase it is in.
# The suites that mostly wait on real time and on their servers (browser, service) run in the
# background once the builds they need are there; the builds and suites that keep the cores busy go
# on at a lower priority meanwhile, so they do not slow the waiting ones. Their output follows at
# the end, each under its phase.
set -euo pipefail
cd "$(dirname "$0")/.."
phase() { echo; echo "=== phase: $1 ($(date +%H:%M:%S))"; }
JOBS="$(nproc)"

declare -A BACKGROUND=()
# background NAME COMMAND...: runs the command in a process group of its own (stopped with the run),
# its output in build/NAME.log.
background() {
  local name=$1
  shift
  phase "$name (in the background: build/$name.log, shown at the end)"
  setsid bash -c '"$@"; status=$?; echo "ended $(date +%H:%M:%S), exit $status"; exit $status' \
    bash "$@" </dev/null >"build/$name.log" 2>&1 &
  BACKGROUND[$name]=$!
}
# finish NAME: waits for a background suite and shows its output.
finish() {
  local name=$1 status=0
  phase "$name"
  wait "${BACKGROUND[$name]}" || status=$?
  unset "BACKGROUND[$name]"
  cat "build/$name.log"
  return "$status"
}
stop_background() {
  local pid
  for pid in "${BACKGROUND[@]}"; do kill -- "-$pid" 2>/dev/null || true; done
}
trap stop_background EXIT

phase setup
bash scripts/setup.sh

phase format
mapfile -t FILES < <(git ls-files -co --exclude-standard -- 'src/*.h' 'src/*.cpp' 'native/*.h' \
  'native/*.cpp' 'tests/*.h' 'tests/*.cpp' 'bench/*.cpp' 'server/*.h' 'server/*.cpp' 'web/*.h' \
  'web/*.cpp' | sort -u)
clang-format --dry-run -Werror "${FILES[@]}"
echo "clang-format clean: ${#FILES[@]} files"
python3 scripts/check_layers.py

phase build
cmake --preset native-debug -DIDLESHIP_WERROR=ON >/dev/null
cmake --build --preset native-debug -j "$JOBS"

phase "browser build"
bash scripts/test_browser.sh build

# Both need the native debug build (the browser suites its idleship and idleship-server).
background browser bash scripts/test_browser.sh test
if [[ -f scripts/test_service.sh ]]; then
  background service bash scripts/test_service.sh
fi
# The rest runs only on what the background suites leave: their frames and transitions are timed
# in real time (at nice 10, a late-game layout check still measured a tab mid-transition).
chrt --idle -p 0 $$
ionice -c 3 -p $$

phase unit
ctest --preset native-debug -L unit -j "$JOBS" --timeout 300

phase scenarios
ctest --preset native-debug -L scenario -j "$JOBS" --timeout 300

phase "build (clang)"
# A second compiler over the whole tree, warnings as errors, and the same suites under it.
cmake --preset native-clang -DIDLESHIP_WERROR=ON >/dev/null
cmake --build --preset native-clang -j "$JOBS"
ctest --preset native-clang -L "unit|scenario" -j "$JOBS" --timeout 300

phase tidy
# The bug-prone and performance checks of .clang-tidy over the game library and the hosts, with
# the clang tree's flags less its precompiled headers (which tidy would walk in every file).
cmake --preset native-clang -B build/native-clang-tidy -DIDLESHIP_WERROR=ON -DIDLESHIP_PCH=OFF \
  >/dev/null
mapfile -t TIDY < <(git ls-files -- 'src/*.cpp' 'native/*.cpp' 'server/*.cpp')
run-clang-tidy -quiet -p build/native-clang-tidy -j "$JOBS" "${TIDY[@]}" >build/tidy.log 2>&1 || {
  grep -E "warning:|error:" build/tidy.log | head -50
  exit 1
}
echo "clang-tidy clean: ${#TIDY[@]} files"

phase fuzz
bash scripts/fuzz.sh 30

if [[ -v BACKGROUND[service] ]]; then
  finish service
fi
finish browser

phase done
echo "all suites passed"
