#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors under ASan+UBSan, and runs
# every test suite. Prints the phase it is in.
# Three parts go on beside the phases, each with its output in build/<name>.log, shown under its
# own phase once the run waits for it (a failure there fails the run):
#  - the browser build (wasm, site, type check), from the start at idle CPU priority: it takes only
#    the time the other phases leave unused (a tree's last compiles and links, the service suite's
#    waits) and what is left of it once they are done;
#  - the service suite, once the native build is there: it mostly waits on its servers;
#  - tidy, at idle priority beside the browser suites, which mostly wait on the game's real time.
# Nothing else runs beside the browser suites: their frames and transitions are timed in real time.
# Idle priority is SCHED_IDLE, in a session of its own whose scheduling group (autogroup, where
# the kernel has them) is niced to 19: the kernel shares the cores between such groups first, each
# at its own nice whatever the policy of its tasks, and Chromium starts sessions of its own, so a
# SCHED_IDLE part in the run's group at nice 0 still took half a core from the browser suites.
set -euo pipefail
cd "$(dirname "$0")/.."
phase() { echo; echo "=== phase: $1 ($(date +%H:%M:%S))"; }
JOBS="$(nproc)"

declare -A BACKGROUND=()
log_of() { echo "build/${1// /-}.log"; }
# background normal|idle NAME COMMAND...: runs the command (or a function exported with export -f)
# in a session of its own, stopped with the run, its output in build/NAME.log.
background() {
  local priority=$1 name=$2
  shift 2
  phase "$name (beside the next phases, output in $(log_of "$name"))"
  mkdir -p build
  setsid bash -c 'started=$(date +%s) priority=$1 name=$2
    shift 2
    if [[ $priority == idle ]]; then
      echo 19 2>/dev/null >/proc/self/autogroup || true
      chrt --idle -p 0 $$
    fi
    "$@"
    status=$?
    echo "== $name ended $(date +%H:%M:%S) after $(($(date +%s) - started)) s, exit $status"
    exit $status' bash "$priority" "$name" "$@" </dev/null >"$(log_of "$name")" 2>&1 &
  BACKGROUND[$name]=$!
}
# Whether a part can be made idle here (SCHED_IDLE, and its group niced where there are groups).
idle_ok() {
  chrt --idle 0 true 2>/dev/null || return 1
  [[ $(cat /proc/sys/kernel/sched_autogroup_enabled 2>/dev/null) == 1 ]] || return 0
  setsid bash -c 'echo 19 >/proc/self/autogroup' 2>/dev/null
}
# finish NAME: waits for a part started by background and shows its output.
finish() {
  local name=$1 status=0
  phase "$name"
  wait "${BACKGROUND[$name]}" || status=$?
  unset "BACKGROUND[$name]"
  cat "$(log_of "$name")"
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

background idle "browser build" bash scripts/test_browser.sh build

phase build
cmake --preset native-debug -DIDLESHIP_WERROR=ON >/dev/null
cmake --build --preset native-debug -j "$JOBS"

if [[ -f scripts/test_service.sh ]]; then
  background normal service bash scripts/test_service.sh
fi

phase unit
ctest --preset native-debug -L unit -j "$JOBS" --timeout 300

phase scenarios
ctest --preset native-debug -L scenario -j "$JOBS" --timeout 300

phase "build (clang)"
# A second compiler over the whole tree, warnings as errors, and the same suites under it.
cmake --preset native-clang -DIDLESHIP_WERROR=ON >/dev/null
cmake --build --preset native-clang -j "$JOBS"
ctest --preset native-clang -L "unit|scenario" -j "$JOBS" --timeout 300

phase fuzz
bash scripts/fuzz.sh 30

if [[ -v BACKGROUND[service] ]]; then
  finish service
fi

finish "browser build"

# The bug-prone and performance checks of .clang-tidy over the game library and the hosts, with
# the clang tree's flags less its precompiled headers (which tidy would walk in every file).
tidy() {
  cmake --preset native-clang -B build/native-clang-tidy -DIDLESHIP_WERROR=ON -DIDLESHIP_PCH=OFF \
    >/dev/null || return 1
  local files
  mapfile -t files < <(git ls-files -- 'src/*.cpp' 'native/*.cpp' 'server/*.cpp')
  run-clang-tidy -quiet -p build/native-clang-tidy -j "$JOBS" "${files[@]}" \
    >build/tidy-full.log 2>&1 || {
    grep -E "warning:|error:" build/tidy-full.log | head -50
    return 1
  }
  echo "clang-tidy clean: ${#files[@]} files"
}
export -f tidy
export JOBS
if idle_ok; then
  background idle tidy tidy
else
  phase "tidy (no idle priority here: on its own, before the browser suites)"
  tidy
fi

phase browser
bash scripts/test_browser.sh test

if [[ -v BACKGROUND[tidy] ]]; then
  finish tidy
fi

phase done
echo "all suites passed"
