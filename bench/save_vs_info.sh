#!/usr/bin/env bash
# Whole-process time and peak memory of `zet-batch save` against `zet-batch info` on the same
# million-row file, measured in turn (save, info, save, info, ...) in one run, with the median of
# each and of the ratio save/info pair by pair. The goal is a ratio of at most 1.5.
# Usage: bench/save_vs_info.sh [ZET_BATCH] [ROUNDS]
set -euo pipefail
cd "$(dirname "$0")/.."
batch=${1:-build-bench/src/cli/zet-batch}
rounds=${2:-7}
file=${ZET_BIG_FILE:-/tmp/zet_big_1000001x10.dat}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
[ -f "$file" ] || /usr/bin/python3 bench/make_big_file.py "$file"
[ -x "$batch" ] || { echo "build zet-batch first (Release): $batch" >&2; exit 1; }

. bench/measure.sh
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

measure "$batch" save "$file" -o "$out/warm.dat" >/dev/null  # warm-up: the file in the page cache
saves=() infos=() ratios=()
for i in $(seq "$rounds"); do
  read -r st sm < <(measure "$batch" save "$file" -o "$out/saved.dat")
  read -r it im < <(measure "$batch" info "$file")
  saves+=("$st") infos+=("$it") ratios+=("$(echo "$st / $it" | bc -l)")
  echo "round $i: save ${st}s ${sm}KB   info ${it}s ${im}KB"
done
cmp -s "$out/warm.dat" "$out/saved.dat" || { echo "the saves differ" >&2; exit 1; }
echo "median: save $(printf '%s\n' "${saves[@]}" | median)s, info $(printf '%s\n' "${infos[@]}" | median)s," \
     "save/info $(printf '%s\n' "${ratios[@]}" | median | cut -c1-5)"
