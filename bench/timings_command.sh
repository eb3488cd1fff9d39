#!/bin/sh
# The whole "extrema --around-ephemeris" command on the light curve of make_eclipse_file.py:
# the load, about 3,000 windows by both methods and the files, on every core and on 4.
# Usage: bench/timings_command.sh ZET_BATCH [FOLDER]
set -eu
zet=$(realpath "$1")
dir=${2:-$(mktemp -d)}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/measure.sh"
[ -f "$dir/tess.dat" ] || python3 "$here/make_eclipse_file.py" "$dir/tess.dat"
cd "$dir"
for method in polynomial kvw; do
  for threads in "" "--threads 4"; do
    rm -f timings.ecsv tess.ext
    # shellcheck disable=SC2086
    echo "$method ${threads:-every core}: $(measure "$zet" extrema tess.dat --around-ephemeris \
      --secondary --epoch 2458325.3 --period 0.926 --method $method --timings timings.ecsv \
      $threads) (seconds, peak KB); $(($(wc -l <timings.ecsv) - 14)) timings"
  done
done
