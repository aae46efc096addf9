#!/usr/bin/env bash
# Load run of idleship-server on loopback with wrk: login.php and UseAD.php, on SQLite and on a
# throwaway PostgreSQL. Bounded: each wrk run lasts DURATION. Checks zero errors, and that the
# uses the database lost equal the grants the server answered with a number (its access log):
# nothing lost, nothing granted twice. wrk itself misses the replies still in flight when it
# stops, at most one per connection.
# Not part of the test suite. Needs wrk and postgresql (installs nothing).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build/native-release}
DURATION=${DURATION:-10s}
WRK_THREADS=${WRK_THREADS:-4}
CONNECTIONS=${CONNECTIONS:-64}
export USERS=${USERS:-256}
INITIAL_USES=1000000
# Budgets on the 15-core development machine (requests/s, p99 ms).
LOGIN_RPS=50000 LOGIN_P99=5 USE_RPS=15000 USE_P99=10

# shellcheck source=tests/service/throwaway_postgres.sh
source tests/service/throwaway_postgres.sh
WORK=$(mktemp -d /tmp/idleship-load.XXXXXX)
SERVER_PID=""
stop_server() {
  if [[ -n $SERVER_PID ]]; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
    SERVER_PID=""
  fi
}
trap 'stop_server; pg_stop; rm -rf "$WORK"' EXIT
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }

echo "== load: build ($BUILD_DIR)"
if [[ ! -f $BUILD_DIR/build.ninja ]]; then cmake --preset "$(basename "$BUILD_DIR")"; fi
if ! build_log=$(cmake --build "$BUILD_DIR" --target idleship-server -- -j"$(nproc)" 2>&1); then
  echo "$build_log"
  exit 1
fi
SERVER=$BUILD_DIR/server/idleship-server

failed=0
declare -a SUMMARY

start_server() {  # log file, storage flags...
  local log=$1
  shift
  "$SERVER" --port 0 --initial-uses "$INITIAL_USES" --access-log "$log" "$@" \
    >"$WORK/server.out" 2>"$WORK/server.err" &
  SERVER_PID=$!
  for _ in $(seq 100); do
    grep -q listening "$WORK/server.out" 2>/dev/null && break
    sleep 0.1
  done
  PORT=$(sed -n 's/.*127\.0\.0\.1:\([0-9]*\)\/.*/\1/p' "$WORK/server.out")
  [[ -n $PORT ]] || { cat "$WORK/server.err" >&2; exit 1; }
}

seed_users() {  # every user logs in once, which registers it with INITIAL_USES
  local urls=() i
  for ((i = 0; i < USERS; i++)); do
    urls+=("http://127.0.0.1:$PORT/login.php?username=u$i&ID=$(printf 'loaddevice%06d' "$i")")
  done
  local ok
  ok=$(curl -s "${urls[@]}" | grep -o '登录成功' | wc -l)
  [[ $ok -eq $USERS ]] || { echo "seeding logged in $ok of $USERS users" >&2; exit 1; }
}

total_uses() {  # storage flags...
  "$SERVER" admin "$@" list | awk -F'\t' '$1 ~ /^u[0-9]+$/ { sum += $2 } END { print sum + 0 }'
}

field() { sed -n "s/.*[ ]$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

check() {  # label result rps_budget p99_budget
  local label=$1 result=$2 rps p99 errors
  rps=$(field rps "$result")
  p99=$(field p99_ms "$result")
  errors=$(($(field socket_errors "$result") + $(field status_errors "$result") + $(field wrong_replies "$result")))
  local verdict="within budget"
  if ((errors > 0)); then
    verdict="ERRORS"
    failed=1
  elif ! awk -v r="$rps" -v p="$p99" -v R="$3" -v P="$4" 'BEGIN { exit !(r >= R && p <= P) }'; then
    verdict="over budget (${3} req/s, p99 ${4} ms)"
  fi
  SUMMARY+=("$(printf '%-22s %8.0f req/s  p99 %6.2f ms  errors %d  %s' "$label" "$rps" "$p99" "$errors" "$verdict")")
}

run_backend() {  # label storage flags...
  local label=$1
  shift
  echo "== load: $label: start the server and seed $USERS users"
  local log=$WORK/access-$label.log
  start_server "$log" "$@"
  seed_users
  local before after result
  before=$(total_uses "$@")

  echo "== load: $label: wrk -t$WRK_THREADS -c$CONNECTIONS -d$DURATION login.php"
  result=$(wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s bench/service/login.lua \
    "http://127.0.0.1:$PORT/" | tee "$WORK/wrk-login.txt" | grep '^RESULT')
  echo "$result"
  check "$label login" "$result" $LOGIN_RPS $LOGIN_P99

  echo "== load: $label: wrk -t$WRK_THREADS -c$CONNECTIONS -d$DURATION UseAD.php"
  result=$(wrk -t"$WRK_THREADS" -c"$CONNECTIONS" -d"$DURATION" --latency -s bench/service/use_ad.lua \
    "http://127.0.0.1:$PORT/" | tee "$WORK/wrk-use.txt" | grep '^RESULT')
  echo "$result"
  check "$label UseAD" "$result" $USE_RPS $USE_P99

  stop_server  # flushes the access log
  after=$(total_uses "$@")
  local seen answered taken verdict=ok
  seen=$(field grants "$result")
  answered=$(grep -c '"path":"/UseAD.php","status":200,' "$log" || true)
  taken=$((before - after))
  echo "counts: $before before, $after after: $taken taken; $answered grants answered, $seen seen by wrk"
  if ((taken != answered || seen > answered || answered > seen + CONNECTIONS)); then
    verdict=MISMATCH
    failed=1
  fi
  SUMMARY+=("$(printf '%-22s %d taken, %d answered, %d seen by wrk: %s' "$label counts" \
    "$taken" "$answered" "$seen" "$verdict")")
}

run_backend sqlite --sqlite "$WORK/load.db"

echo "== load: start a throwaway PostgreSQL (fsync on)"
pg_start -c shared_buffers=256MB
run_backend postgres --postgres "$PG_CONNINFO"
pg_stop

echo "== load: summary ($(nproc) cores)"
printf '%s\n' "${SUMMARY[@]}"
exit $failed
