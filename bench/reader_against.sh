#!/usr/bin/env bash
# Reads random data files, damaged lines included, with two builds of zet-batch and compares
# every byte they print and save: `info` and `save` on one thread and on every core. For checking
# a change of the reader or the writer against the build before it.
# Usage: bench/reader_against.sh OLD_ZET_BATCH NEW_ZET_BATCH [FILES]
set -euo pipefail
old=$(realpath "$1")
new=$(realpath "$2")
count=${3:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

# make_file SEED LINES: rows of varying width with absent cells, edit marks, exponents, decimal
# commas, equal times, lines without a time, cut lines, numbers beyond the range, headers, END.
make_file() {
  /usr/bin/python3 - "$1" "$2" <<'EOF'
import random, sys
rng = random.Random(int(sys.argv[1]))
lines = int(sys.argv[2])
def number():
    k = rng.randrange(12)
    if k == 0: return "%de%d" % (rng.randrange(1000), rng.randrange(9) - 4)
    if k == 1: return "%d,%d" % (rng.randrange(100), rng.randrange(10000))
    if k == 2: return "-%d.%d" % (rng.randrange(100), rng.randrange(10 ** 8))
    if k == 3: return "12345678901234567890123.%d" % rng.randrange(1000)
    return "%d.%04d" % (rng.randrange(100), rng.randrange(10000))
out = ["JD V B R"] if rng.random() < 0.5 else []
t = 2455000.0
for _ in range(lines):
    k = rng.randrange(100)
    if k < 85:
        t += 0.001 * rng.randrange(3)
        width = rng.randrange(60) if rng.random() < 0.05 else 4
        cells = [" r" if rng.random() < 0.03 else " " + number() + (":" if rng.random() < 0.02 else "")
                 for _ in range(width)]
        tail = rng.choice(["", "", "", "", " x9", " 1e99999", ",5;6"])
        line = ("%.5f" % t) + "".join(cells) + tail
    else:
        line = rng.choice(["r 1 2", "-x", "1e99999 2", "END", "\t1 2", "", "note 1"])
    out.append(line)
sys.stdout.write("".join(l + rng.choice(["\n", "\r\n"]) for l in out))
EOF
}

failures=0
for seed in $(seq "$count"); do
  make_file "$seed" $((20000 + seed * 7919 % 200000)) >"in$seed.dat"
  for threads in 1 15; do
    for build in old new; do
      bin=${!build}
      "$bin" info "in$seed.dat" --threads "$threads" >"$build.info" 2>&1 || true
      rm -f "$build.dat"*
      "$bin" save "in$seed.dat" -o "$build.dat" --threads "$threads" >/dev/null 2>&1 || true
    done
    for f in info dat dat.log dat.lov; do
      if ! cmp -s "old.$f" "new.$f"; then
        echo "file $seed, $threads threads: the .$f output differs"
        failures=$((failures + 1))
      fi
    done
  done
done
echo "$count files, $failures differences"
[ "$failures" -eq 0 ]
