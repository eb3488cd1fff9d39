#!/usr/bin/env bash
# Peak memory (the whole process's maximum resident set) of the commands that hold more than the
# loaded table, each on the million-row file (20 channels for the comparison, 500,000 rows for
# the fold, at its limit), against the data as float64 (rows x (channels + 1) x 8 bytes).
# Usage: bench/memory_peaks.sh [ZET_BATCH]
set -euo pipefail
cd "$(dirname "$0")/.."
batch=$(realpath "${1:-build-bench/src/cli/zet-batch}")
file=${ZET_BIG_FILE:-/tmp/zet_big_1000001x10.dat}
wide=${ZET_WIDE_FILE:-/tmp/zet_big_1000001x20.dat}
[ -x "$batch" ] || { echo "build zet-batch first (Release): $batch" >&2; exit 1; }
[ -f "$file" ] || /usr/bin/python3 bench/make_big_file.py "$file"
[ -f "$wide" ] || /usr/bin/python3 bench/make_big_file.py "$wide" 1000001 20
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
cp "$wide" "$out/wide.dat"
head -n 500000 "$file" >"$out/half.dat"
/usr/bin/python3 bench/make_big_file.py "$out/single.dat" 1000001 1
# "swap x, t" refuses absent cells of channel 1.
awk '{ if ($2 == "r") $2 = "10.0000"; print }' "$file" >"$out/full.dat"

. bench/measure.sh
# peak ROWS CHANNELS NAME COMMAND...: the peak and its multiple of the float64 data.
peak() {
  local rows=$1 channels=$2 name=$3
  shift 3
  read -r seconds kb < <(cd "$out" && measure "$@")
  local data=$((rows * (channels + 1) * 8))
  printf '%-22s %7d MiB  %5.2f x the data  (%ss)\n' "$name" $((kb / 1024)) \
    "$(echo "$kb * 1024 / $data" | bc -l)" "$seconds"
}
peak 1000001 10 info "$batch" info "$file"
peak 1000001 10 save "$batch" save "$file" -o saved
peak 1000001 20 "comparison --weights" "$batch" comparison wide.dat --weights
peak 1000001 20 "comparison --run" "$batch" comparison wide.dat --run
peak 1000001 10 refine "$batch" refine "$file" --period 0.7 --harmonics 2
peak 1000001 1 "refine, one channel" "$batch" refine single.dat --period 0.7 --harmonics 2
peak 500000 10 fold "$batch" fold half.dat --period 0.7 --epoch 2455000 -o folded
peak 1000001 10 "colors --from-fit" "$batch" transform "$file" --colors --from-fit --degree 2 -o colours
peak 1000001 10 pow10 "$batch" transform "$file" --pow10 all -o powers
peak 1000001 10 swap "$batch" transform full.dat --swap -o swapped
