#!/usr/bin/env bash
# Builds the game (the browser build and the web service) and serves it on
# http://127.0.0.1:8080 (IDLESHIP_HOST / IDLESHIP_PORT change that); Ctrl+C stops it.
# The terminal game is still there: ./build/native-release/native/idleship play
set -euo pipefail
cd "$(dirname "$0")/.."
HOST="${IDLESHIP_HOST:-127.0.0.1}"
PORT="${IDLESHIP_PORT:-8080}"
bash scripts/setup.sh >/dev/null
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$(nproc)" --target idleship idleship-server >/dev/null
cmake --preset wasm >/dev/null
cmake --build --preset wasm -j "$(nproc)" >/dev/null
mkdir -p build/play
echo "Idleship: open http://$HOST:$PORT/ in a browser (phone-sized plays best); Ctrl+C stops."
exec ./build/native-release/server/idleship-server serve --host "$HOST" --port "$PORT" \
  --web-root build/wasm/site --sqlite build/play/idleship.db --access-log off
