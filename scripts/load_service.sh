#!/usr/bin/env bash
# Load run of idleship-server on loopback with wrk: login.php and UseAD.php at several connection
# counts, and login beside 500 slow and 2,000 idle keep-alive connections from another address,
# on SQLite and on a throwaway PostgreSQL. Every figure is the median of RUNS runs with the
# spread (min-max). With OLD_SERVER=path/to/idleship-server a second binary runs alternately with
# this one in the same session, so both see the same machine (these machines drift up to 2x).
# Checks zero errors and timeouts, and that the uses the database lost equal the grants the
# server answered with a number (its access log): nothing lost, nothing granted twice.
# Not part of the test suite. Needs wrk, python3 and postgresql (installs nothing).
#   RUNS=3 DURATION=10s CONNECTIONS="16 64 256 1024" BACKENDS="sqlite postgres" HOLD=1
#   SQLITE_SYNC=full|normal (the server's --sqlite-sync)
#   CLOUD=1 adds cloudsave.php (64 KiB uploads) and cloudsaveread.php at each connection count
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build/native-release}
DURATION=${DURATION:-10s}
WRK_THREADS=${WRK_THREADS:-4}
CONNECTIONS=${CONNECTIONS:-16 64 256 1024}
RUNS=${RUNS:-3}
BACKENDS=${BACKENDS:-sqlite postgres}
HOLD=${HOLD:-1}  # 0 skips the slow/idle runs
CLOUD=${CLOUD:-0}
OLD_SERVER=${OLD_SERVER:-}
SQLITE_SYNC=${SQLITE_SYNC:-full}
export USERS=${USERS:-256}
INITIAL_USES=1000000
# Budgets (p99 ms; req/s measured on the 15-core development machine).
SLOW_P99=50 C1024_P99=20 SQLITE_USE_RPS=60000 SQLITE_USE_P99=5

# shellcheck source=tests/service/throwaway_postgres.sh
source tests/service/throwaway_postgres.sh
WORK=$(mktemp -d /tmp/idleship-load.XXXXXX)
SERVER_PID=""
HOLD_PID=""
stop_server() {
  if [[ -n $SERVER_PID ]]; then
    kill "$SERVER_PID" 2>/dev/null || true
    wait "$SERVER_PID" 2>/dev/null || true
    SERVER_PID=""
  fi
}
stop_hold() {
  if [[ -n $HOLD_PID ]]; then
    kill "$HOLD_PID" 2>/dev/null || true
    wait "$HOLD_PID" 2>/dev/null || true
    HOLD_PID=""
  fi
}
trap 'stop_hold; stop_server; pg_stop; rm -rf "$WORK"' EXIT
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)" >&2; exit 1; }
ulimit -n "$(ulimit -Hn)"

echo "== load: build ($BUILD_DIR)"
if [[ ! -f $BUILD_DIR/build.ninja ]]; then cmake --preset "$(basename "$BUILD_DIR")"; fi
if ! build_log=$(cmake --build "$BUILD_DIR" --target idleship-server -- -j"$(nproc)" 2>&1); then
  echo "$build_log"
  exit 1
fi
declare -A BINARY=([new]=$BUILD_DIR/server/idleship-server)
VERSIONS=(new)
if [[ -n $OLD_SERVER ]]; then
  BINARY[old]=$OLD_SERVER
  VERSIONS=(old new)
fi

failed=0
declare -a SUMMARY CHECKS
# Samples: one line per run, "key version rps p99 errors" in $WORK/samples.
: >"$WORK/samples"

start_server() {  # binary log storage-flags...
  local binary=$1 log=$2
  shift 2
  "$binary" --port 0 --initial-uses "$INITIAL_USES" --access-log "$log" "$@" \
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

total_uses() {  # binary storage-flags...
  local binary=$1
  shift
  "$binary" admin "$@" list | awk -F'\t' '$1 ~ /^u[0-9]+$/ { sum += $2 } END { print sum + 0 }'
}

field() { sed -n "s/.*[ ]$1=\([0-9.]*\).*/\1/p" <<<"$2"; }

wrk_run() {  # key version connections script
  local key=$1 version=$2 c=$3 script=$4 result
  result=$(wrk -t"$WRK_THREADS" -c"$c" -d"$DURATION" --timeout 15s --latency -s "$script" \
    "http://127.0.0.1:$PORT/" | grep '^RESULT') || result="RESULT requests=0 socket_errors=1 rps=0 p99_ms=99999"
  local errors=$(($(field socket_errors "$result") + $(field status_errors "$result") + $(field wrong_replies "$result")))
  # No reply at all within the run is a failure too (wrk counts a timeout only after 15 s).
  [[ $(field requests "$result") == 0 ]] && errors=$((errors + 1))
  printf '%s %s %s %s %s\n' "$key" "$version" "$(field rps "$result")" "$(field p99_ms "$result")" \
    "$errors" >>"$WORK/samples"
  printf '  %-24s %-3s %8.0f req/s  p99 %8.2f ms  errors+timeouts %d\n' "$key" "$version" \
    "$(field rps "$result")" "$(field p99_ms "$result")" "$errors"
  local grants
  grants=$(field grants "$result")
  GRANTS_SEEN=$((GRANTS_SEEN + ${grants:-0}))
}

hold_run() {  # key version count mode source-addresses
  local key=$1 version=$2 count=$3 mode=$4 sources=$5
  python3 tests/service/hold_connections.py "$PORT" "$count" "$mode" 600 "$sources" \
    >"$WORK/hold.out" 2>&1 &
  HOLD_PID=$!
  sleep 3  # let them all connect (and the slow ones start dripping)
  wrk_run "$key" "$version" 16 bench/service/login.lua
  stop_hold
  echo "    $(cat "$WORK/hold.out")"
}

one_pass() {  # backend version storage-flags...
  local backend=$1 version=$2
  shift 2
  local binary=${BINARY[$version]} log=$WORK/access-$backend-$version.log
  # Each build on a database of its own: a newer schema is refused by an older build.
  set -- "${@//@VERSION@/$version}"
  start_server "$binary" "$log" "$@"
  seed_users
  local before after c
  before=$(total_uses "$binary" "$@")
  GRANTS_SEEN=0
  local connections_total=0
  for c in $CONNECTIONS; do
    wrk_run "$backend login c=$c" "$version" "$c" bench/service/login.lua
    wrk_run "$backend UseAD c=$c" "$version" "$c" bench/service/use_ad.lua
    if ((CLOUD)); then
      wrk_run "$backend cloudsave c=$c" "$version" "$c" bench/service/cloudsave.lua
      wrk_run "$backend cloudsaveread c=$c" "$version" "$c" bench/service/cloudsaveread.lua
    fi
    connections_total=$((connections_total + c))
  done
  if ((HOLD)); then
    # The slow ones from one address (within its limit of 1024); the idle ones spread over
    # 127.0.0.2..9, as phones behind several addresses, so none of them is refused for its address.
    hold_run "$backend login, 500 slow" "$version" 500 slow 127.0.0.2
    hold_run "$backend login, 2000 idle" "$version" 2000 idle \
      127.0.0.2,127.0.0.3,127.0.0.4,127.0.0.5,127.0.0.6,127.0.0.7,127.0.0.8,127.0.0.9
  fi
  stop_server  # flushes the access log
  after=$(total_uses "$binary" "$@")
  local answered taken verdict=ok
  answered=$(grep -c '"path":"/UseAD.php","status":200,' "$log" || true)
  taken=$((before - after))
  if ((taken != answered || GRANTS_SEEN > answered || answered > GRANTS_SEEN + connections_total)); then
    verdict=MISMATCH
    failed=1
  fi
  CHECKS+=("$(printf '%-10s %-3s counts: %d taken, %d answered, %d seen by wrk: %s' "$backend" \
    "$version" "$taken" "$answered" "$GRANTS_SEEN" "$verdict")")
  rm -f "$log"
}

for backend in $BACKENDS; do
  flags=(--sqlite "$WORK/load-@VERSION@.db" --sqlite-sync "$SQLITE_SYNC")
  if [[ $backend == postgres ]]; then
    echo "== load: start a throwaway PostgreSQL (fsync on)"
    pg_start -c shared_buffers=256MB
    for version in "${VERSIONS[@]}"; do psql "$PG_CONNINFO" -qc "CREATE DATABASE load_$version"; done
    flags=(--postgres "$PG_CONNINFO dbname=load_@VERSION@")
  fi
  for ((run = 1; run <= RUNS; run++)); do
    for version in "${VERSIONS[@]}"; do
      echo "== load: $backend, run $run of $RUNS, $version server (wrk -t$WRK_THREADS -d$DURATION --timeout 15s)"
      one_pass "$backend" "$version" "${flags[@]}"
    done
  done
  [[ $backend == postgres ]] && pg_stop
done

# Median and spread per key and version; budgets apply to this build's server.
median_line() {  # key version -> "median_rps min max median_p99 min max errors"
  awk -v k="$1" -v v="$2" '
    { key = $0; sub(/ (old|new) [0-9.]+ [0-9.]+ [0-9]+$/, "", key) }
    key == k && $(NF - 3) == v { n++; r[n] = $(NF - 2); p[n] = $(NF - 1); e += $NF }
    function med(a, n,   i, j, t) {
      for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (a[j] < a[i]) { t = a[i]; a[i] = a[j]; a[j] = t }
      return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
    }
    END {
      if (!n) exit 1
      mr = med(r, n); lo_r = r[1]; hi_r = r[n]; mp = med(p, n); lo_p = p[1]; hi_p = p[n]
      printf "%.0f %.0f %.0f %.2f %.2f %.2f %d\n", mr, lo_r, hi_r, mp, lo_p, hi_p, e
    }' "$WORK/samples"
}

budget() {  # key rps p99 errors -> verdict
  local key=$1 rps=$2 p99=$3 errors=$4 max_p99="" min_rps=0
  case $key in
    *"500 slow"*) max_p99=$SLOW_P99 ;;
    *"login c=1024") max_p99=$C1024_P99 ;;
    "sqlite UseAD c=64") max_p99=$SQLITE_USE_P99 min_rps=$SQLITE_USE_RPS ;;
  esac
  if ((errors > 0)); then
    echo "ERRORS/TIMEOUTS"
    return 1
  fi
  [[ -z $max_p99 ]] && { echo ""; return 0; }
  if awk -v r="$rps" -v p="$p99" -v R="$min_rps" -v P="$max_p99" 'BEGIN { exit !(r >= R && p <= P) }'; then
    echo "within budget"
  else
    echo "over budget (>= $min_rps req/s, p99 <= $max_p99 ms)"
  fi
}

echo
echo "== load: summary ($(nproc) cores, $RUNS runs of $DURATION each, SQLite sync $SQLITE_SYNC: median (min-max))"
while read -r key; do
  for version in "${VERSIONS[@]}"; do
    read -r mr lo_r hi_r mp lo_p hi_p errors < <(median_line "$key" "$version") || continue
    verdict=""
    if [[ $version == new ]]; then
      verdict=$(budget "$key" "$mr" "$mp" "$errors") || failed=1
    fi
    SUMMARY+=("$(printf '%-26s %-3s %8s req/s (%s-%s)  p99 %8s ms (%s-%s)  errors+timeouts %d  %s' \
      "$key" "$version" "$mr" "$lo_r" "$hi_r" "$mp" "$lo_p" "$hi_p" "$errors" "$verdict")")
  done
done < <(awk '{ key = $0; sub(/ (old|new) [0-9.]+ [0-9.]+ [0-9]+$/, "", key); if (!seen[key]++) print key }' "$WORK/samples")
printf '%s\n' "${SUMMARY[@]}" "${CHECKS[@]}"
exit $failed
