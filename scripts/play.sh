#!/usr/bin/env bash
# Builds the game and starts it. Until the browser build lands this is the terminal game:
# type `click NewGameButton` to begin, `help` for the commands.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh >/dev/null
cmake --preset native-release >/dev/null
cmake --build --preset native-release -j "$(nproc)" --target idleship >/dev/null
exec ./build/native-release/native/idleship play
