#!/usr/bin/env bash
# The browser build and its suites: builds the wasm module and the site, type-checks the renderer,
# plays the game in a phone-sized headless Chromium (screenshots in build/wasm/artifacts) and
# compares a long scripted run between the native build and the wasm build under node.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset wasm -DIDLESHIP_WERROR=ON >/dev/null
cmake --build --preset wasm -j "$(nproc)"
NATIVE="${IDLESHIP_NATIVE:-$PWD/build/native-debug/native/idleship}"
[[ -x "$NATIVE" ]] || NATIVE="$PWD/build/native-release/native/idleship"
cd web
npx tsc --noEmit
echo "type check clean"
IDLESHIP_NATIVE="$NATIVE" node --test --test-concurrency=1 --test-reporter=tap tests/
