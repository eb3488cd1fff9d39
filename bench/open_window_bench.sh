#!/usr/bin/env bash
# Time from starting `zet FILE` until the window shows its first picture, against the whole run
# of `zet-batch info FILE` on the same million-row file. The window is run on a private Xvfb;
# the first picture counts as shown when the window title carries the data mode, which the
# window sets right after drawing it.
# Usage: bench/open_window_bench.sh [BUILD_DIR] [ROUNDS]   (needs Xvfb and xwininfo)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
rounds=${2:-3}
zet=$build/src/app/zet
batch=$build/src/cli/zet-batch
file=${ZET_BIG_FILE:-/tmp/zet_big_1000001x10.dat}
[ -f "$file" ] || /usr/bin/python3 bench/make_big_file.py "$file"
[ -x "$zet" ] && [ -x "$batch" ] || { echo "build zet and zet-batch first in $build" >&2; exit 1; }

display=:$((60 + RANDOM % 30))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
zet_pid=
cleanup() {
  [ -n "$zet_pid" ] && kill "$zet_pid" 2>/dev/null || true
  kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
for _ in $(seq 50); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done

now() { date +%s.%N; }
window_total=0
batch_total=0
for i in $(seq "$rounds"); do
  start=$(now)
  "$batch" info "$file" >/dev/null
  batch_time=$(echo "$(now) - $start" | bc -l)

  start=$(now)
  DISPLAY=$display "$zet" "$file" >/dev/null 2>&1 &
  zet_pid=$!
  until xwininfo -display "$display" -root -tree 2>/dev/null | grep -q 'original data magnitude'; do
    kill -0 "$zet_pid" 2>/dev/null || { echo "zet ended before drawing" >&2; exit 1; }
    sleep 0.01
  done
  window_time=$(echo "$(now) - $start" | bc -l)
  kill "$zet_pid"
  wait "$zet_pid" 2>/dev/null || true
  zet_pid=

  printf 'round %d: zet-batch info %.3fs   window to first picture %.3fs\n' "$i" "$batch_time" \
    "$window_time"
  batch_total=$(echo "$batch_total + $batch_time" | bc -l)
  window_total=$(echo "$window_total + $window_time" | bc -l)
done
printf 'mean: zet-batch info %.3fs, window %.3fs, ratio %.2f (limit 1.5)\n' \
  "$(echo "$batch_total / $rounds" | bc -l)" "$(echo "$window_total / $rounds" | bc -l)" \
  "$(echo "$window_total / $batch_total" | bc -l)"
