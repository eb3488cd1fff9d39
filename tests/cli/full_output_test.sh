#!/usr/bin/env bash
# Every zet-batch command that prints results, with standard output on a full device: each must
# exit non-zero and say so, where the same run into a file exits 0 and prints something.
# Usage: full_output_test.sh ZET_BATCH
set -uo pipefail
zet=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
[ -w /dev/full ] || { echo "no /dev/full: skipped"; exit 0; }

awk 'BEGIN { for (i = 0; i < 2000; i++) { t = 2455000 + i * 0.01
  printf "%.6f %.9f\n", t, 5 + 0.2 * cos(6.283185307179586 / 0.4 * t) } }' >star.dat
printf '1 2455000.0 40\r\n' >'star.da!'
commands=(
  "--help"
  "fit --help"
  "info star.dat"
  "save star.dat -o saved.dat"
  "fit star.dat --period 0.4"
  "refine star.dat --period 0.4"
  "extrema star.dat"
  "periodogram star.dat --pmin 0.39 --pmax 0.41 --frequencies 100 --trend 0 --harmonics 1"
  "means star.dat --lines 3 -o lines.dat"
  "barycentric star.dat --ra 06:00:00 --dec +23:26:24 --print-times"
  "predict --epoch 2455000 --period 0.4 --from 2455000 --to 2455030"
  "random --points 10 --channels 1 -o random.dat"
  "fold star.dat --period 0.4 --epoch 2455000 -o folded.dat"
)
for command in "${commands[@]}"; do
  # shellcheck disable=SC2086
  "$zet" $command >out.txt 2>/dev/null
  code=$?
  { [ "$code" -eq 0 ] && [ -s out.txt ]; } || fail "$command: exit $code into a file"
  # shellcheck disable=SC2086
  "$zet" $command >/dev/full 2>err.txt
  code=$?
  [ "$code" -ne 0 ] || fail "$command: exit 0 into a full device"
  grep -q 'standard output' err.txt || fail "$command: nothing said: $(cat err.txt)"
done
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "full standard output: ${#commands[@]} commands fail"
