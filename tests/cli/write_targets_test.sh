#!/usr/bin/env bash
# Every zet-batch write path against every target it must not replace: a loaded file by name, by
# another name through a link, a loaded file's companion, a file the user may not write, a folder,
# a FIFO, and a full disk (a small file system, where this user may mount one). Each refused run must exit non-zero and leave every file of its folder as it was
# (the reports that go with the output included) and no temporary beside them.
# Usage: write_targets_test.sh ZET_BATCH
set -uo pipefail
zet=$(realpath "$1")
work=$(mktemp -d)
mounted=""
trap '[ -n "$mounted" ] && umount "$mounted"; chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A sinusoid of period 0.4 days, saved with its companions; the inputs of the other paths.
fixtures="$work/fixtures"
mkdir "$fixtures"
cd "$fixtures" || exit 1
awk 'BEGIN { for (i = 0; i < 150; i++) { t = 10 + i * 0.033 + 0.01 * sin(i * 2.3)
  printf "%.6f %.9f\n", t, 5 + 0.2 * cos(6.283185307179586 / 0.4 * t) + 0.02 * sin(i * 7.7) } }' \
  >raw.dat
"$zet" save raw.dat -o star.dat >/dev/null || exit 1
rm raw.dat
printf '1 10.0 40\r\n' >'star.da!'
printf '1\n10.0 0.5\n' >cat.txt
printf 'star\n' >nights.lst
grid=(--pmin 0.2 --pmax 1 --frequencies 2000 --trend 0 --harmonics 1)
"$zet" periodogram star.dat "${grid[@]}" --summary shard1.txt >/dev/null 2>&1 || exit 1
"$zet" periodogram star.dat "${grid[@]}" --summary shard2.txt >/dev/null 2>&1 || exit 1
rm starp0t1.*
sed -i 's/^1 /2 /' shard2.txt
# The reports of the fixed names exist already: a refused run must not touch them either.
for name in koef.info periods_corrections.info max3.dat min3.dat max3cline.dat min3cline.dat \
  star.ext starp0t1.dat starp0t1.p period.dat tab_V.dat tab_V.obs table.obs dir.31; do
  echo "earlier $name" >"$name"
done
chmod -R a+rX "$fixtures"

place="--ra 1 --dec 10 --longitude 1 --latitude 40"
# name | kind | command with OUT for the target and IN for the loaded file. Kind "table": OUT is
# a table's chosen name (a loaded file is replaced only by its exact name, so the loaded case
# names it without ".dat"); "named": any other output named by the user; "fixed": a name the
# command picks (OUT is that name, IN the loaded file whose name the command derives it from).
paths=(
  "save|table|save IN -o OUT"
  "transform|table|transform IN --negate-time -o OUT"
  "fold|table|fold IN --period 0.4 --epoch 10 -o OUT"
  "airmass|table|airmass IN $place -o OUT"
  "barycentric|table|barycentric IN --ra 01:00:00 --dec +10:00:00 -o OUT"
  "means-geometric|table|means IN --geometric -o OUT"
  "plot|named|plot IN -o OUT"
  "plot-pdf|named|plot IN -o OUT"
  "means-running|named|means IN --running 5 1 -o OUT"
  "means-lines|named|means IN --lines 3 -o OUT"
  "means-channel|named|means IN --channel-mean -o OUT"
  "fit-approximation|named|fit IN --period 0.4 --approximation OUT"
  "extinction|named|extinction IN $place --catalogue cat.txt -o OUT"
  "periodogram-summary|named|periodogram IN ${grid[*]} --summary OUT"
  "summary-merge|named|summary-merge OUT shard1.txt shard2.txt"
  "fit|fixed:koef.info|fit IN --period 0.4"
  "refine|fixed:periods_corrections.info|refine IN --period 0.4"
  "extrema-search|fixed:max3.dat|extrema IN --search"
  "extrema-search-cleaned|fixed:min3cline.dat|extrema IN --search"
  "extrema|fixed:star.ext|extrema IN"
  "periodogram|fixed:starp0t1.dat|periodogram IN ${grid[*]}"
  "periodogram-parameters|fixed:starp0t1.p|periodogram IN ${grid[*]}"
  "periodogram-batch|fixed:period.dat|periodogram --batch nights.lst ${grid[*]}"
  "means-nightly|fixed:tab_V.dat|means IN --nightly 1"
)
situations=(loaded link companion protected folder fifo)
probe="$work/probe"
mkdir "$probe"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=1m tmpfs "$probe" 2>/dev/null; then
  umount "$probe"
  situations+=(full)
else
  echo "no small file system: the full disk is not tried"
fi

# What a folder holds: every entry's type and name, every regular file's checksum.
snapshot() {
  (cd "$1" && { find . -printf '%y %p -> %l\n' && find . -type f -exec md5sum {} +; } | sort)
}

for entry in "${paths[@]}"; do
  IFS='|' read -r name kind command <<<"$entry"
  for situation in "${situations[@]}"; do
    case_dir="$work/$name-$situation"
    if [ "$situation" = full ]; then
      mkdir "$case_dir"
      mount -t tmpfs -o size=1m tmpfs "$case_dir" || exit 1
      mounted=$case_dir
      cp -a "$fixtures/." "$case_dir"
    else
      cp -a "$fixtures" "$case_dir"
    fi
    cd "$case_dir" || exit 1
    input=star.dat
    as=()
    if [[ $kind == fixed:* ]]; then
      target=${kind#fixed:}
      rm -f "$target"
      case $situation in
        # The derived name is itself a file of the run.
        loaded)
          cp star.dat "$target"
          case $name in
            periodogram-batch) echo period >>nights.lst ;;
            periodogram*) input="star.dat $target" ;;
            *) input=$target ;;
          esac
          ;;
        link) ln -s star.dat "$target" ;;
        companion) ln -s star.dat.log "$target" ;;
      esac
    else
      case $situation in
        loaded) target=star.dat ;;
        link) target=link.dat && ln -s star.dat link.dat ;;
        companion) target=star.dat.log ;;
        *) target=out.dat ;;
      esac
      [ "$kind" = table ] && [ "$situation" = loaded ] && target=star
      # A table's own companions are written too: one of them reaches the loaded companion.
      [ "$kind" = table ] && [ "$situation" = companion ] && target=comp.dat &&
        ln -s star.dat.log comp.dat.log
      if [ "$name" = plot-pdf ]; then
        [ "$situation" = loaded ] && continue
        [ "$situation" = link ] && rm link.dat
        target=${target%.dat}.pdf
        [ "$situation" = link ] && ln -s star.dat "$target"
        [ "$situation" = companion ] && target=comp.pdf && ln -s star.dat.log comp.pdf
      fi
      [ "$name" = summary-merge ] && [ "$situation" = loaded ] && target=shard1.txt
      [ "$name" = summary-merge ] && [ "$situation" = link ] && rm link.dat &&
        ln -s shard1.txt link.dat
      # The summaries have no companions; an output named X gets ".dat" appended.
      [ "$name" = summary-merge ] && [ "$situation" = companion ] && continue
      [ "$name" = extinction ] && [ "$situation" = companion ] && target=comp.dat &&
        ln -s star.dat.log comp.dat
    fi
    written=$target
    case $situation in
      protected)
        echo "protected" >"$written"
        chmod 0444 "$written"
        # The owner may write anything: the refusal shows only without root's privileges.
        chmod 0777 .
        [ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=65534 --regid=65534 --clear-groups)
        ;;
      folder) rm -f "$written" && mkdir "$written" ;;
      fifo) rm -f "$written" && mkfifo "$written" ;;
      full)
        # An append file ten bytes short of a whole page: a record would be cut after ten bytes.
        head -c 4086 /dev/zero | tr '\0' 'x' >star.ext
        dd if=/dev/zero of=filler bs=4096 >/dev/null 2>&1
        ;;
    esac
    before=$(snapshot .)
    run=${command//OUT/$target}
    run=${run//IN/$input}
    # shellcheck disable=SC2086
    timeout 60 "${as[@]}" "$zet" $run >"$work/out.txt" 2>"$work/err.txt" </dev/null
    code=$?
    what="$name / $situation ($run)"
    [ "$code" -ne 0 ] || fail "$what: exit 0"
    [ "$code" -ne 124 ] || fail "$what: blocked"
    after=$(snapshot .)
    # A run of several files may write what belongs to the others; what was there stays.
    lost=$(comm -23 <(echo "$before") <(echo "$after"))
    [ -z "$lost" ] || fail "$what: changed $(echo "$lost" | tr '\n' ' ')"
    ! find . -name '*.zet-*' | grep -q . || fail "$what: temporaries left: $(find . -name '*.zet-*')"
    cd "$work" || exit 1
    if [ -n "$mounted" ]; then
      umount "$mounted"
      mounted=""
    fi
    chmod -R u+w "$case_dir"
    rm -rf "$case_dir"
  done
done
# A signal after the first or second rename of a set, injected by strace where there is one: the
# process ends by it, but with the whole new set in place and no temporary or kept old file.
if command -v strace >/dev/null && strace -o /dev/null true 2>/dev/null; then
  sets="$work/sets"
  mkdir "$sets"
  cd "$sets" || exit 1
  cp "$fixtures/star.dat" old.dat
  "$zet" transform old.dat --negate-time -o new.dat >/dev/null || exit 1
  for signal in INT TERM HUP; do
    for when in 1 2; do
      "$zet" save old.dat -o s.dat >/dev/null || exit 1
      # In a subshell that goes on, so that the signal's end is not reported here.
      (
        strace -o /dev/null -e inject=rename:signal=SIG$signal:when=$when \
          "$zet" save new.dat -o s.dat >/dev/null 2>&1
        true
      ) 2>/dev/null
      what="SIG$signal after rename $when"
      for part in "" .log .lov; do
        cmp -s "new.dat$part" "s.dat$part" || fail "$what: s.dat$part is not the new one"
      done
      ! find . -name '*.zet-*' | grep -q . || fail "$what: left $(find . -name '*.zet-*')"
    done
  done
  cd "$work" || exit 1
else
  echo "no strace: the signal between renames is not injected"
fi
[ "$failures" -eq 0 ] || { echo "$failures failures" >&2; exit 1; }
echo "write targets: ${#paths[@]} paths x ${#situations[@]} situations refused"
