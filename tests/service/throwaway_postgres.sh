# shellcheck shell=bash disable=SC2034
# Sourced by scripts/test_service.sh and scripts/load_service.sh: a throwaway PostgreSQL cluster
# on a free loopback port, owned by an unprivileged user when we run as root (initdb refuses
# root). Installs nothing: Debian's postgresql package must be there.
#   pg_start [extra server settings...]   sets PG_CONNINFO; pg_stop removes everything.

PG_BIN=${PG_BIN:-/usr/lib/postgresql/15/bin}
PG_DIR=""
PG_CONNINFO=""

pg_as_owner() {
  if [[ $(id -u) -eq 0 ]]; then
    (cd "$PG_DIR" && runuser -u "$PG_OWNER" -- "$@")
  else
    (cd "$PG_DIR" && "$@")
  fi
}

pg_start() {
  if [[ ! -x $PG_BIN/initdb || ! -x $PG_BIN/pg_ctl ]]; then
    echo "PostgreSQL binaries not found in $PG_BIN (install Debian's postgresql)" >&2
    return 1
  fi
  PG_OWNER=$(id -un)
  if [[ $(id -u) -eq 0 ]]; then
    PG_OWNER=postgres
    id -u postgres >/dev/null 2>&1 || PG_OWNER=nobody
  fi
  PG_DIR=$(mktemp -d /tmp/idleship-pg.XXXXXX)
  chmod 755 "$PG_DIR"
  [[ $(id -u) -eq 0 ]] && chown "$PG_OWNER" "$PG_DIR"
  if ! pg_as_owner "$PG_BIN/initdb" -D "$PG_DIR/data" -U idleship --auth=trust -E UTF8 \
    --locale=C.UTF-8 --no-sync >"$PG_DIR/initdb.log" 2>&1; then
    cat "$PG_DIR/initdb.log" >&2
    return 1
  fi
  local settings=(-c listen_addresses=127.0.0.1 -c "unix_socket_directories=$PG_DIR"
    -c max_connections=300 "$@")
  local try port
  for try in 1 2 3 4 5 6 7 8; do
    port=$((20000 + RANDOM % 40000))
    if pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -l "$PG_DIR/server.log" -w -t 60 \
      -o "-c port=$port ${settings[*]}" start >/dev/null 2>&1; then
      PG_CONNINFO="host=127.0.0.1 port=$port user=idleship dbname=postgres"
      echo "PostgreSQL $("$PG_BIN/postgres" --version | awk '{print $3}') on 127.0.0.1:$port ($PG_DIR)"
      return 0
    fi
    echo "port $port did not work (try $try)" >&2
  done
  tail -20 "$PG_DIR/server.log" >&2 || true
  return 1
}

pg_stop() {
  [[ -n $PG_DIR && -d $PG_DIR ]] || return 0
  if [[ -f $PG_DIR/data/postmaster.pid ]]; then
    pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m fast -w -t 60 stop >/dev/null 2>&1 ||
      pg_as_owner "$PG_BIN/pg_ctl" -D "$PG_DIR/data" -m immediate stop >/dev/null 2>&1 || true
  fi
  rm -rf "$PG_DIR"
  PG_DIR=""
}
