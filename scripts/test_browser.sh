#!/usr/bin/env bash
# The browser build and its suites: builds the wasm module and the site, type-checks the renderer,
# plays the game in a phone-sized headless Chromium (screenshots in build/wasm/artifacts) and
# compares a long scripted run between the native build and the wasm build under node.
#   scripts/test_browser.sh [build|test]   (default: both; the test run starts the suites in the
#   background once both builds are there)
set -euo pipefail
cd "$(dirname "$0")/.."
PART="${1:-all}"
if [[ $PART == all || $PART == build ]]; then
  cmake --preset wasm -DIDLESHIP_WERROR=ON >/dev/null
  cmake --build --preset wasm -j "$(nproc)"
  (cd web && npx tsc --noEmit)
  echo "type check clean"
fi
if [[ $PART == all || $PART == test ]]; then
  NATIVE="${IDLESHIP_NATIVE:-$PWD/build/native-debug/native/idleship}"
  [[ -x "$NATIVE" ]] || NATIVE="$PWD/build/native-release/native/idleship"
  cd web
  IDLESHIP_NATIVE="$NATIVE" node --test --test-concurrency=1 --test-reporter=tap tests/
fi
