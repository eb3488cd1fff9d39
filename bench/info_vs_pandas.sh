#!/usr/bin/env bash
# Whole-process time and peak memory of `zet-batch info` against pandas.read_csv on the same
# million-row file, measured alternately in one run.
# Usage: bench/info_vs_pandas.sh [ZET_BATCH] [ROUNDS]   (pandas from Debian's python3-pandas)
set -euo pipefail
cd "$(dirname "$0")/.."
batch=${1:-build-bench/src/cli/zet-batch}
rounds=${2:-5}
file=${ZET_BIG_FILE:-/tmp/zet_big_1000001x10.dat}
[ -f "$file" ] || /usr/bin/python3 bench/make_big_file.py "$file"
[ -x "$batch" ] || { echo "build zet-batch first (Release): $batch" >&2; exit 1; }

. bench/measure.sh
pandas='import pandas; pandas.read_csv("'"$file"'", sep=r"\s+", header=None, na_values="r")'
zet_total=0; pandas_total=0; zet_peak=0
for i in $(seq "$rounds"); do
  read -r zt zm < <(measure "$batch" info "$file")
  read -r pt pm < <(measure /usr/bin/python3 -c "$pandas")
  echo "round $i: zet-batch info ${zt}s ${zm}KB   pandas ${pt}s ${pm}KB"
  zet_total=$(echo "$zet_total + $zt" | bc -l); pandas_total=$(echo "$pandas_total + $pt" | bc -l)
  [ "$zm" -gt "$zet_peak" ] && zet_peak=$zm
done
echo "mean: zet-batch info $(echo "$zet_total / $rounds" | bc -l | cut -c1-5)s," \
     "pandas $(echo "$pandas_total / $rounds" | bc -l | cut -c1-5)s," \
     "ratio $(echo "$zet_total / $pandas_total" | bc -l | cut -c1-5), zet peak $((zet_peak / 1024)) MB"
