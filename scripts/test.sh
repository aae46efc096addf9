#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors under ASan+UBSan, and runs
# every test suite. Prints the phase it is in.
set -euo pipefail
cd "$(dirname "$0")/.."
phase() { echo; echo "=== phase: $1 ($(date +%H:%M:%S))"; }
JOBS="$(nproc)"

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

if [[ -f scripts/test_service.sh ]]; then
  phase service
  bash scripts/test_service.sh
fi

phase browser
bash scripts/test_browser.sh

phase done
echo "all suites passed"
