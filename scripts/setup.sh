#!/usr/bin/env bash
# Installs the build and test dependencies that are missing; quick on a warm machine.
set -euo pipefail
echo "== setup: system packages"
PKGS=(cmake ninja-build g++ clang clang-format googletest libgtest-dev libbenchmark-dev
  nlohmann-json3-dev libfmt-dev libssl-dev libcurl4-openssl-dev python3)
# The browser build (emscripten) and its tests (headless Chromium, CJK fonts for screenshots).
PKGS+=(emscripten binaryen chromium fonts-noto-cjk)
# The web service: HTTP, SQLite, PostgreSQL (client and a throwaway server for tests), load tool.
PKGS+=(libcpp-httplib-dev libboost-dev libsqlite3-dev libpq-dev pkg-config postgresql wrk openssl)
# libFuzzer and the sanitizer runtimes for the fuzz targets (scripts/fuzz.sh).
PKGS+=(libclang-rt-14-dev)
PKGS+=(${IDLESHIP_EXTRA_PKGS:-})
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  echo "installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "all system packages present"
fi

echo "== setup: web packages"
# npm ci only when the lockfile changed since the last install (the copy in node_modules says so).
WEB="$(cd "$(dirname "$0")/../web" && pwd)"
if ! cmp -s "$WEB/package-lock.json" "$WEB/node_modules/.idleship-installed-lock" 2>/dev/null; then
  (cd "$WEB" && npm ci --no-audit --no-fund --loglevel=error)
  cp "$WEB/package-lock.json" "$WEB/node_modules/.idleship-installed-lock"
else
  echo "web packages present"
fi
