#!/bin/sh
# Idle CPU and peak memory of the windowed game on a still screen, under a virtual X display (xvfb-run,
# Debian's xvfb package): the game starts, settles for SETTLE (5) seconds, then its CPU time is sampled over
# MEASURE (10) seconds with nothing moving; it is then closed (SIGTERM, which SDL turns into a window close) and /usr/bin/time
# reports its peak resident memory.
#   scripts/measure_window.sh [build/release] [extra game options...]
set -eu
build=${1:-build/release}
[ $# -gt 0 ] && shift
SETTLE=${SETTLE:-5}
SECONDS_MEASURED=${MEASURE:-10}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export build data SETTLE SECONDS_MEASURED
xvfb-run -a -s "-screen 0 1920x2160x24" sh -c '
  /usr/bin/time -v -o "$data/time.txt" "$build/bin/idiom-ladder" --data-dir "$data/save" "$@" 2>"$data/log.txt" &
  sleep 0.5
  pid=$(pgrep -P $! idiom-ladder || echo $!)
  sleep "$SETTLE"
  ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
  t0=$(ticks); s0=$(date +%s.%N)
  sleep "$SECONDS_MEASURED"
  t1=$(ticks); s1=$(date +%s.%N)
  hz=$(getconf CLK_TCK)
  awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$hz" \
    "BEGIN { printf \"idle CPU: %.2f %% of a core over %.1f s\\n\", 100 * (b - a) / hz / (e - s), e - s }"
  kill -TERM $pid
  wait
' sh "$@"
grep -E "Maximum resident|Elapsed" "$data/time.txt"
grep -m1 "window:" "$data/log.txt" || true
