#!/usr/bin/env bash
# The README harness itself: it runs the ```sh blocks only, in order, beside examples/ and with
# zet-batch on the PATH, and stops at the first that fails, naming it.
# Usage: readme_test_check.sh HARNESS ZET_BATCH EXAMPLES SCRATCH
set -uo pipefail
harness=$1 zet=$2 examples=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch"
fail=0
cat >"$scratch/good.md" <<'MD'
Text.
```sh
test -f examples/night.dat
zet-batch --version > version.txt
```
    indented: not run
    false
```text
false
```
```sh
grep -q '^zet-batch ' version.txt
```
MD
cat >"$scratch/bad.md" <<'MD'
```sh
touch first
```
```sh
zet-batch info examples/missing.dat
```
```sh
touch third
```
MD
printf 'No blocks.\n    zet-batch --version\n' >"$scratch/none.md"
bash "$harness" "$scratch/good.md" "$zet" "$examples" "$scratch/good" >"$scratch/good.log" 2>&1 ||
  { echo "FAIL: good blocks were refused:"; cat "$scratch/good.log"; fail=1; }
grep -q '^ok: 2 command blocks' "$scratch/good.log" || { echo "FAIL: two blocks should run"; fail=1; }
if bash "$harness" "$scratch/bad.md" "$zet" "$examples" "$scratch/bad" >"$scratch/bad.log" 2>&1; then
  echo "FAIL: a failing block passed"
  fail=1
fi
grep -q 'block 002 failed' "$scratch/bad.log" || { echo "FAIL: block 2 not named"; fail=1; }
[ -e "$scratch/bad/work/first" ] || { echo "FAIL: block 1 did not run"; fail=1; }
[ ! -e "$scratch/bad/work/third" ] || { echo "FAIL: block 3 ran after the failure"; fail=1; }
if bash "$harness" "$scratch/none.md" "$zet" "$examples" "$scratch/none" >/dev/null 2>&1; then
  echo "FAIL: a README without blocks passed"
  fail=1
fi
exit $fail
