#!/usr/bin/env bash
# Runs the corpus with ZET_BATCH into SCRATCH/corpus-run and compares every item with
# expected.sha256 beside this script. With REFERENCE, a folder of outputs that match the
# expectation, the text items that differ are shown as diffs against it.
# Usage: check_corpus.sh ZET_BATCH SCRATCH [REFERENCE]
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 ZET_BATCH SCRATCH [REFERENCE]" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "$2"
run="$(realpath "$2")/corpus-run"
reference=${3:-}
rm -rf "$run"
"$here/run_corpus.sh" "$1" "$run"

# The cases this build cannot run are not expected of it.
expected=$(awk 'FILENAME == ARGV[1] { skip[$1] = 1; next } { split($1, part, "/") } !(part[1] in skip)' \
  "$run/skipped" "$here/expected.sha256")
differences=$(LC_ALL=C join -a 1 -a 2 -e - -o 0,1.2,2.2 <(LC_ALL=C sort <<<"$expected") \
  <(LC_ALL=C sort "$run/manifest.sha256") | awk '$2 != $3 {
    print ($2 == "-" ? "new:     " : $3 == "-" ? "missing: " : "changed: ") $1 }')
if [ -z "$differences" ]; then
  echo "corpus: $(wc -l <"$run/manifest.sha256") items as expected" \
    "($(grep -c . "$run/skipped" || true) cases skipped)"
  exit 0
fi
echo "corpus: $(wc -l <<<"$differences") items differ from $here/expected.sha256:"
echo "$differences"
if [ -n "$reference" ]; then
  while read -r kind item; do
    [ "$kind" = changed: ] || continue
    if grep -Iq . "$run/$item" 2>/dev/null; then
      diff -u "$reference/$item" "$run/$item" | head -n 40 || true
    fi
  done <<<"$differences"
fi
echo "outputs in $run; an intended change is recorded with" \
  "tests/corpus/run_corpus.sh ZET_BATCH NEW_EMPTY_DIR --record"
exit 1
