#!/usr/bin/env bash
# Runs every ```sh block of README in order, each in one scratch folder that holds a copy of
# EXAMPLES as examples/, with ZET_BATCH first on the PATH; fails on the first block that fails.
# Blocks fenced otherwise (```text, ```bash) or indented are shown, not run.
# Usage: readme_test.sh README ZET_BATCH EXAMPLES SCRATCH
set -uo pipefail
readme=$1 zet=$2 examples=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch/bin" "$scratch/blocks" "$scratch/work"
ln -s "$(realpath "$zet")" "$scratch/bin/zet-batch"
cp -r "$examples" "$scratch/work/examples"
awk -v dir="$scratch/blocks" '
  /^```sh[[:space:]]*$/ { inside = 1; n++; file = sprintf("%s/%03d.sh", dir, n); printf "" > file; next }
  inside && /^```[[:space:]]*$/ { inside = 0; close(file); next }
  inside { print > file }
  END { if (inside) { print "README: the ```sh block " n " is not closed" > "/dev/stderr"; exit 1 } }
' "$readme" || exit 1
blocks=("$scratch"/blocks/*.sh)
[ -e "${blocks[0]}" ] || { echo "FAIL: $readme has no \`\`\`sh block to run" >&2; exit 1; }
export PATH="$scratch/bin:$PATH" LC_ALL=C QT_QPA_PLATFORM=offscreen
for block in "${blocks[@]}"; do
  if ! (cd "$scratch/work" && bash -euo pipefail "$block") >"$block.out" 2>&1; then
    echo "FAIL: README command block $(basename "$block" .sh) failed:" >&2
    sed 's/^/    /' "$block" >&2
    echo "  its output:" >&2
    sed 's/^/    /' "$block.out" >&2
    exit 1
  fi
done
echo "ok: ${#blocks[@]} command blocks of $(basename "$readme")"
