#!/usr/bin/env bash
# A throw-away PostgreSQL cluster for the backend's tests, in a temporary folder, on a free loopback port.
#   scripts/pg_test_cluster.sh start      prints "DIR URL" on stdout
#   scripts/pg_test_cluster.sh stop DIR   stops the cluster and removes its folder
# PostgreSQL refuses to run as root, so as root the cluster runs as the `postgres` user.
set -euo pipefail

pg_bin() {
  local d
  for d in /usr/lib/postgresql/*/bin; do
    [ -x "$d/initdb" ] && { echo "$d"; return; }
  done
  command -v initdb >/dev/null 2>&1 && { dirname "$(command -v initdb)"; return; }
  echo "pg_test_cluster: initdb not found (install the postgresql package)" >&2
  exit 1
}

# From /tmp, which the postgres user can enter whatever folder this was started in.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then (cd /tmp && runuser -u postgres -- "$@"); else "$@"; fi
}

# A loopback port nothing answers on.
free_port() {
  local p
  for _ in $(seq 50); do
    p=$((20000 + RANDOM % 40000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$p") 2>/dev/null; then
      echo "$p"
      return
    fi
  done
  echo "pg_test_cluster: no free port found" >&2
  exit 1
}

case "${1:-}" in
  start)
    bin="$(pg_bin)"
    dir="$(mktemp -d /tmp/idiom-pg.XXXXXX)"
    [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
    port="$(free_port)"
    as_owner "$bin/initdb" -D "$dir/data" -U idiom -A trust --no-sync -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
      { cat "$dir/initdb.log" >&2; exit 1; }
    # Loopback only, socket in the cluster's folder, fast and unsafe durability: the data is thrown away.
    as_owner "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -s \
      -o "-c listen_addresses=127.0.0.1 -p $port -k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=300" \
      start >/dev/null || { cat "$dir/server.log" >&2; exit 1; }
    as_owner "$bin/createdb" -h 127.0.0.1 -p "$port" -U idiom idiom_test
    echo "$dir postgresql://idiom@127.0.0.1:$port/idiom_test"
    ;;
  stop)
    dir="${2:?usage: pg_test_cluster.sh stop DIR}"
    case "$dir" in /tmp/idiom-pg.*) ;; *) echo "pg_test_cluster: not a test cluster: $dir" >&2; exit 1 ;; esac
    if [ -d "$dir/data" ]; then
      as_owner "$(pg_bin)/pg_ctl" -D "$dir/data" -m immediate -s stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
  *)
    echo "usage: $0 start | stop DIR" >&2
    exit 2
    ;;
esac
