#!/usr/bin/env bash
# Load test of idiom-ladder-server on loopback, bounded in time: wrk with 256 keep-alive connections
# against the server on 2 threads (SQLite, then PostgreSQL), for the configuration GET and `login` of
# existing devices, each beside nginx (2 workers) serving a static file of the configuration's size in
# the same run. Prints the medians of RUNS runs (requests/s, p99) and the ratio to nginx.
#   bench/server_load.sh                 # uses build/release/bin/idiom-ladder-server
#   SERVER_BIN=... DURATION=10s RUNS=3 bench/server_load.sh
# The server and nginx share CPUs 0-1; wrk runs on CPUs 2-5.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${SERVER_BIN:-$root/build/release/bin/idiom-ladder-server}"
duration="${DURATION:-10s}"
runs="${RUNS:-3}"
conns=256
[ -x "$bin" ] || { echo "server_load: no server at $bin (run ./play.sh or set SERVER_BIN)" >&2; exit 1; }
for tool in wrk nginx; do
  if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "/usr/sbin/$tool" ]; then
    echo "server_load: installing $tool"
    sudo_cmd=(); [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
      "$([ "$tool" = nginx ] && echo nginx-light || echo wrk)" >/dev/null
  fi
done
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"

work="$(mktemp -d /tmp/idiom-load.XXXXXX)"
chmod 755 "$work"  # nginx workers run as another user
pids=()
pg_dir=""
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -f "$work/nginx.pid" ] && kill -QUIT "$(cat "$work/nginx.pid")" 2>/dev/null || true
  [ -n "$pg_dir" ] && "$root/scripts/pg_test_cluster.sh" stop "$pg_dir"
  rm -rf "$work"
}
trap cleanup EXIT

wrk_run() {  # wrk_run URL [script] -> "RPS P99MS"
  local out
  out="$(taskset -c 2-5 wrk -t4 -c"$conns" -d"$duration" --latency ${2:+-s "$2"} "$1")"
  local rps p99
  rps="$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")"
  p99="$(awk '$1 == "99%" {v=$2; if (v ~ /us$/) {sub(/us$/,"",v); v/=1000} else if (v ~ /ms$/) {sub(/ms$/,"",v)} else if (v ~ /s$/) {sub(/s$/,"",v); v*=1000}; print v}' <<<"$out")"
  local errors
  errors="$(awk '/Non-2xx|Socket errors/ {print}' <<<"$out")"
  [ -n "$errors" ] && echo "  wrk: $errors" >&2
  echo "$rps $p99"
}
median() { sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

start_server() {  # start_server NAME DB; sets $port
  local name="$1" db="$2"
  taskset -c 0,1 "$bin" --listen 127.0.0.1:0 --threads 2 --db "$db" --data-dir "$work/$name" \
    --rate-device 0 --rate-address 0 --port-file "$work/$name.port" 2>"$work/$name.log" &
  pids+=($!)
  for _ in $(seq 200); do [ -s "$work/$name.port" ] && break; sleep 0.05; done
  port="$(cat "$work/$name.port")"
}

start_nginx() {  # start_nginx FILE; serves FILE as /config.json, sets $nport
  mkdir -p "$work/www"
  cp "$1" "$work/www/config.json"
  nport=$((20000 + RANDOM % 40000))
  cat >"$work/nginx.conf" <<CONF
worker_processes 2;
worker_cpu_affinity 01 10;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  keepalive_requests 1000000;
  default_type application/json;
  client_body_temp_path $work/tmp; proxy_temp_path $work/tmp; fastcgi_temp_path $work/tmp;
  uwsgi_temp_path $work/tmp; scgi_temp_path $work/tmp;
  server { listen 127.0.0.1:$nport; root $work/www; }
}
CONF
  mkdir -p "$work/tmp"
  if [ -f "$work/nginx.pid" ]; then kill -QUIT "$(cat "$work/nginx.pid")"; sleep 0.5; fi
  "$nginx_bin" -c "$work/nginx.conf" -e "$work/nginx-error.log"
  sleep 0.3
}

echo "idiom-ladder-server load test: $(nproc) cores, server and nginx on 2 (CPUs 0-1), wrk -t4 -c$conns -d$duration, $runs runs"
read -r pg_dir pg_url < <("$root/scripts/pg_test_cluster.sh" start)
for store in sqlite postgresql; do
  db=sqlite; [ "$store" = postgresql ] && db="$pg_url"
  start_server "$store" "$db"
  config="http://127.0.0.1:$port/config/0.1.0/GameConfig.json?t=1"
  curl -sf "$config" >"$work/config.json"
  start_nginx "$work/config.json"
  # The warm-up creates the devices, so the measured logins are of existing devices.
  taskset -c 2-5 wrk -t4 -c"$conns" -d3s -s "$root/bench/server_load/login.lua" "http://127.0.0.1:$port" >/dev/null
  : >"$work/nginx.txt"; : >"$work/config.txt"; : >"$work/login.txt"
  for _ in $(seq "$runs"); do
    wrk_run "http://127.0.0.1:$nport/config.json" >>"$work/nginx.txt"
    wrk_run "$config" >>"$work/config.txt"
    wrk_run "http://127.0.0.1:$port" "$root/bench/server_load/login.lua" >>"$work/login.txt"
  done
  n_rps="$(cut -d' ' -f1 "$work/nginx.txt" | median)"; n_p99="$(cut -d' ' -f2 "$work/nginx.txt" | median)"
  c_rps="$(cut -d' ' -f1 "$work/config.txt" | median)"; c_p99="$(cut -d' ' -f2 "$work/config.txt" | median)"
  l_rps="$(cut -d' ' -f1 "$work/login.txt" | median)"; l_p99="$(cut -d' ' -f2 "$work/login.txt" | median)"
  size="$(stat -c %s "$work/config.json")"
  printf '%-10s nginx static %6s B  %10.0f req/s  p99 %7.2f ms\n' "$store" "$size" "$n_rps" "$n_p99"
  printf '%-10s config GET  %6s B  %10.0f req/s  p99 %7.2f ms  (%.2f x nginx; target >= 0.5)\n' "$store" "$size" \
    "$c_rps" "$c_p99" "$(awk -v a="$c_rps" -v b="$n_rps" 'BEGIN {print a / b}')"
  printf '%-10s login                %10.0f req/s  p99 %7.2f ms  (target >= 15000 req/s, p99 < 10 ms on SQLite)\n' \
    "$store" "$l_rps" "$l_p99"
  kill -TERM "${pids[-1]}"; wait "${pids[-1]}" || true; unset 'pids[-1]'
done
