#!/usr/bin/env bash
# Every command's help ends with an example, and every example runs as written from a folder that
# holds a copy of examples/.
# Usage: help_examples_test.sh ZET_BATCH EXAMPLES_DIR
set -euo pipefail
zet=$(realpath "$1")
examples=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin" "$work/run"
ln -s "$zet" "$work/bin/zet-batch"
cp -r "$examples" "$work/run/examples"
export PATH="$work/bin:$PATH"
cd "$work/run"

commands=$(zet-batch --help | awk '/^Commands:/ { on = 1; next } on && /^  [a-z]/ { print $1 }')
[ -n "$commands" ] || { echo "FAIL: no commands listed by zet-batch --help" >&2; exit 1; }
for command in $commands; do
  lines=$(zet-batch "$command" --help | awk '/^Example:/ { on = 1; next } on && /^  zet-batch / { sub(/^  /, ""); print }')
  if [ -z "$lines" ]; then
    echo "FAIL: zet-batch $command --help ends with no example" >&2
    exit 1
  fi
  while IFS= read -r line; do
    if ! bash -c "$line" >"$work/out" 2>&1; then
      echo "FAIL: the example of $command did not run: $line" >&2
      cat "$work/out" >&2
      exit 1
    fi
  done <<<"$lines"
done
echo "$(wc -w <<<"$commands") commands, every example ran"
