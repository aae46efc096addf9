#!/usr/bin/env bash
# Service tests: the real idleship-server over HTTP against SQLite, then against a throwaway
# PostgreSQL cluster on a loopback port. Installs nothing (scripts/setup.sh does).
# BUILD_DIR picks the build tree (build/native-debug); the two targets are built if needed.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build/native-debug}
# shellcheck source=tests/service/throwaway_postgres.sh
source tests/service/throwaway_postgres.sh
trap pg_stop EXIT

echo "== service: build ($BUILD_DIR)"
if [[ ! -f $BUILD_DIR/build.ninja && ! -f $BUILD_DIR/Makefile ]]; then
  cmake --preset "$(basename "$BUILD_DIR")"
fi
if ! build_log=$(cmake --build "$BUILD_DIR" --target idleship-server service_tests client_service_tests -- -j"$(nproc)" 2>&1); then
  echo "$build_log"
  exit 1
fi
TESTS=$BUILD_DIR/tests/service/service_tests

echo "== service: tests against SQLite"
"$TESTS" --gtest_filter='-*/postgres' --gtest_brief=1

echo "== service: the game's cloud client against the real server"
"$BUILD_DIR/tests/service/client_service_tests" --gtest_brief=1

echo "== service: starting a throwaway PostgreSQL"
# Durability is not under test here: skip the fsyncs to keep the run short.
pg_start -c fsync=off -c synchronous_commit=off -c full_page_writes=off

echo "== service: tests against PostgreSQL"
IDLESHIP_TEST_POSTGRES="$PG_CONNINFO" "$TESTS" --gtest_filter='*/postgres' --gtest_brief=1

echo "== service: stopping PostgreSQL"
pg_stop
echo "== service: all passed"
