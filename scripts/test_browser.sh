#!/usr/bin/env bash
# The browser build and its suites: builds the wasm module and the site, type-checks the renderer,
# plays the game in a phone-sized headless Chromium (screenshots in build/wasm/artifacts) and
# compares a long scripted run between the native build and the wasm build under node.
#   scripts/test_browser.sh [build|test]   (default: both; the test run builds beside its other
#   phases and runs the suites last, alone)
set -euo pipefail
cd "$(dirname "$0")/.."
PART="${1:-all}"
case $PART in
  all | build | test) ;;
  *)
    echo "usage: scripts/test_browser.sh [build|test]" >&2
    exit 2
    ;;
esac
if [[ $PART != test ]]; then
  cmake --preset wasm -DIDLESHIP_WERROR=ON >/dev/null
  cmake --build --preset wasm -j "$(nproc)"
  (cd web && npx tsc --noEmit)
  echo "type check clean"
fi
if [[ $PART != build ]]; then
  NATIVE="${IDLESHIP_NATIVE:-$PWD/build/native-debug/native/idleship}"
  [[ -x "$NATIVE" ]] || NATIVE="$PWD/build/native-release/native/idleship"
  cd web
  IDLESHIP_NATIVE="$NATIVE" node --test --test-concurrency=1 --test-reporter=tap tests/
fi
