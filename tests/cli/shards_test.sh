#!/usr/bin/env bash
# zet-batch as a survey runs it: two shards side by side under GNU parallel whose merged summary
# is the one-run summary, and Ctrl+C that stops a long run with the finished files summarised.
# Usage: shards_test.sh ZET_BATCH
set -euo pipefail
zet=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Eight stars with periods 0.3 .. 0.65 days, 150 points over 5 days.
for s in 1 2 3 4 5 6 7 8; do
  awk -v s="$s" 'BEGIN { p = 0.25 + 0.05 * s; for (i = 0; i < 150; i++) {
    t = 10 + i * 0.033 + 0.01 * sin(i * 2.3 + s)
    printf "%.6f %.9f\n", t, 5 + 0.2 * cos(6.283185307179586 / p * t) + 0.02 * sin(i * 7.7 * s) } }' \
    >"star$s.dat"
done
files=(star1.dat star2.dat star3.dat star4.dat star5.dat star6.dat star7.dat star8.dat)
grid=(--pmin 0.2 --pmax 1 --frequencies 2000 --threads 1)

"$zet" periodogram "${files[@]}" "${grid[@]}" --summary whole.txt >/dev/null 2>&1 ||
  fail "the one-run scan"
parallel "$zet" periodogram "${files[@]}" "${grid[@]}" --shard {}/2 --summary shard{}.txt \
  '>/dev/null 2>&1' ::: 1 2 || fail "the shards under parallel"
"$zet" summary-merge merged.txt shard1.txt shard2.txt >/dev/null || fail "summary-merge"
cmp merged.txt whole.txt || fail "the merged shards differ from the one-run summary"
[ "$(grep -c '^[0-9]' merged.txt)" -eq 8 ] || fail "merged.txt does not hold 8 files"
[ "$(grep -c '^[0-9]' shard1.txt)" -eq 4 ] || fail "shard 1 does not hold 4 files"

# A rerun over the glob finds the first run's periodograms: it neither reads them nor replaces
# them (they are files it was given) and says why; with --output-dir they are kept apart, and
# shards of other lists are not joined.
before=$(cat ./*p0t1.dat | md5sum)
! "$zet" periodogram ./*.dat "${grid[@]}" --summary again.txt >/dev/null 2>again.err ||
  fail "the rerun over its own periodograms ended as a success"
grep -q 'skipped: an output of this run' again.err || fail "the rerun read its own outputs"
[ "$(cat ./*p0t1.dat | md5sum)" = "$before" ] || fail "the rerun replaced files it was given"
[ "$(grep -c '^[0-9]' again.txt)" -eq 0 ] || fail "the rerun summarised its own outputs"
mkdir out
"$zet" periodogram "${files[@]}" "${grid[@]}" --output-dir out --shard 1/2 --summary o1.txt \
  >/dev/null 2>&1 || fail "the first shard into the output folder"
[ -s out/star1p0t1.dat ] && [ ! -e out/star2p0t1.dat ] || fail "--output-dir"
"$zet" periodogram star1.dat star2.dat "${grid[@]}" --output-dir out --shard 2/2 \
  --summary o2.txt >/dev/null 2>&1 || fail "the second shard"
! "$zet" summary-merge o.txt o1.txt o2.txt >/dev/null 2>&1 || fail "shards of two lists joined"
[ ! -e o.txt ] || fail "a refused merge wrote its output"

# Signals in a long run, one or many, of any of the three kinds: exit code 130, the summary
# holds the files finished and only those, and no temporary is left.
many=()
for i in $(seq 1 400); do
  cp star1.dat "many$i.dat"
  many+=("many$i.dat")
done
interrupt() {
  # The last run's err.txt would pass for this run's progress before the run has begun.
  rm -f many*p0t1.* stopped.txt err.txt
  "$zet" periodogram "${many[@]}" --pmin 0.2 --pmax 1 --frequencies 400000 --threads 2 \
    --progress 0 --summary stopped.txt >/dev/null 2>err.txt &
  pid=$!
  # A sanitizer build on a busy machine takes a while for its first file: wait up to 180 s of
  # the clock, not a count of sleeps that a loaded machine stretches or cuts short.
  local waited_from=$SECONDS
  until grep -qs ' files, ' err.txt; do
    kill -0 "$pid" 2>/dev/null || fail "the run ended before any progress: $(cat err.txt)"
    [ $((SECONDS - waited_from)) -lt 180 ] || fail "no progress on stderr in 180 s"
    sleep 0.05
  done
  for signal in "$@"; do
    kill -"$signal" "$pid" 2>/dev/null || true
    sleep 0.001
  done
  code=0
  wait "$pid" || code=$?
  # A later signal of several may land after the run ended and end the process itself.
  [ "$code" -eq 130 ] || { [ $# -gt 1 ] && [[ " 129 130 143 " == *" $code "* ]]; } ||
    fail "exit code $code after $*, not 130"
  grep -q '^stopped: ' err.txt || fail "no stop message after $*"
  rows=$(grep -c '^[0-9]' stopped.txt || true)
  [ "$rows" -ge 1 ] && [ "$rows" -lt 400 ] || fail "$rows files in the summary after $*"
  while read -r index _ _ _ _ _ _ file; do
    [ -s "${file%.dat}p0t1.dat" ] || fail "$file is in the summary without its periodogram"
  done < <(grep '^[0-9]' stopped.txt | tr -d '\r')
  written=$(ls many*p0t1.dat | wc -l)
  [ "$written" -eq "$rows" ] || fail "$written periodograms written, $rows in the summary ($*)"
  # The scans under way were dropped with their temporaries.
  ! ls ./*.zet-* >/dev/null 2>&1 || fail "temporaries left after $*: $(ls ./*.zet-*)"
}
interrupt INT INT INT
interrupt INT
interrupt TERM
interrupt HUP
interrupt INT TERM HUP INT
echo "shards and signals: ok"
