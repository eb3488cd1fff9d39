#!/usr/bin/env bash
# Runs every zet-batch command on small fixtures made here and lists what each case left behind,
# so that a change in any written byte shows up. Each case runs in its own folder OUTDIR/CASE with
# copies of its fixtures; OUTDIR/CASE/@exit holds one exit status per invocation, @stdout and
# @stderr what the invocations printed. OUTDIR/manifest.sha256 lists "CASE/PATH SHA256" for every
# file (fixtures under "fixtures/"); OUTDIR/skipped names the cases this build cannot run.
# Usage: run_corpus.sh ZET_BATCH OUTDIR [--record]
#   --record  also copy the manifest to expected.sha256 beside this script
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 ZET_BATCH OUTDIR [--record]" >&2; exit 2; }
zet=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
[ -d "$2" ] && [ -n "$(ls -A "$2")" ] && { echo "$2 is not empty" >&2; exit 2; }
mkdir -p "$2"
out=$(realpath "$2")
record=${3:-}

# Nothing from the caller's locale, clock zone or home may reach the outputs.
export LC_ALL=C TZ=UTC HOME="$out/.home" XDG_CONFIG_HOME="$out/.home/config" \
  XDG_DATA_HOME="$out/.home/data" XDG_RUNTIME_DIR="$out/.home/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$XDG_RUNTIME_DIR" "$out/fixtures" "$out/.records"
chmod 700 "$XDG_RUNTIME_DIR"
# The pictures' labels in the fonts the project installs only (fonts-dejavu-core), whatever else
# the machine has: another font set draws other pixels.
cat > "$out/.home/fonts.conf" <<FONTS
<?xml version="1.0"?>
<fontconfig><dir>/usr/share/fonts/truetype/dejavu</dir><cachedir>$out/.home/fontcache</cachedir></fontconfig>
FONTS
export FONTCONFIG_FILE="$out/.home/fonts.conf"
: >"$out/skipped"

# ---- fixtures -------------------------------------------------------------------------------
cd "$out/fixtures"
# A night of a variable and two comparison stars, each value with its error, absent cells "r".
awk 'BEGIN { print "JD V eV C1 eC1 C2 eC2"; for (i = 0; i < 40; i++) { t = 2455000.3 + i * 0.005
  c = 0.03 * sin(i * 1.7); v = 12 + 0.3 * sin(i * 0.21) + c + 0.01 * sin(i * 5.1)
  a = 10.5 + c + 0.005 * sin(i * 3.3); b = 11.2 + c + 0.008 * sin(i * 4.7)
  sv = sprintf("%.4f", v); sa = sprintf("%.4f", a); sb = sprintf("%.4f", b)
  if (i % 13 == 5) sv = "r"; if (i % 17 == 9) sa = "r"; if (i == 22) sb = "r"
  printf "%.5f %s %.4f %s %.4f %s %.4f\n", t, sv, 0.01 + 0.002 * (i % 3), sa, 0.005, sb, 0.007 } }' \
  >night3.dat
# Two nights of two channels, a day apart.
awk 'BEGIN { for (n = 0; n < 2; n++) for (i = 0; i < 25; i++) { t = 2455000.3 + n + i * 0.006
  printf "%.5f %.4f %.4f\n", t, 11 + 0.2 * sin(t * 9) + 0.1 * n, 12.5 + 0.01 * sin(i * 2.9) } }' \
  >twonights.dat
# A periodic star: P = 0.8 d, minima at 2455000.2 + 0.8 E, maxima between them.
awk 'BEGIN { for (i = 0; i < 400; i++) { t = 2455000 + i * 0.01
  y = 10 - 0.3 * sin(6.283185307179586 / 0.8 * (t - 2455000)) + 0.002 * sin(i * 97.0)
  printf "%.5f %.6f\n", t, y } }' >periodic.dat
# Keys 9 and 0 of the periodic star: around the minima at rows 20 and 100, the maximum at 60.
printf '10 2455000.10000 30 2455000.30000\r\n50 2455000.50000 70 2455000.70000\r\n' >periodic.da!
printf '90 2455000.90000 110 2455001.10000\r\n' >>periodic.da!
printf '2455000.1 2455000.3\n2455000.5 2455000.7\n2455000.9 2455000.93\n' >periodic.times
printf '%s\n' '# typed in' '2453320.21346 0.00025 p' '2453680.60791 0.00025 s' \
  '2454040.20439 0.00029' '2454439.80158 0.00036 s' '2455000.20026 0.00059 p' \
  '2455720.20222 0.00040 p' '2456080.60505 0.00031' '2457520.22953 0.00041 p' >literature.txt
# Fluxes: two channels, one cell exactly 0, one absent.
awk 'BEGIN { for (i = 0; i < 30; i++) { f = sprintf("%.3f", 1000 + 200 * sin(i * 0.4))
  if (i == 7) f = "0"; if (i == 12) f = "r"
  printf "%.4f %s %.3f\n", 100 + i * 0.02, f, 50 + i } }' >flux.dat
# Stars of periods 0.3 .. 0.45 d over 5 days for the many-file scans, and two nights with their
# list for --batch.
for s in 1 2 3 4; do
  awk -v s="$s" 'BEGIN { p = 0.25 + 0.05 * s; for (i = 0; i < 150; i++) {
    t = 10 + i * 0.033 + 0.01 * sin(i * 2.3 + s)
    printf "%.6f %.9f\n", t, 5 + 0.2 * cos(6.283185307179586 / p * t) + 0.02 * sin(i * 7.7 * s) } }' \
    >"star$s.dat"
done
cp star1.dat n1.dat
cp star3.dat n2.dat
printf 'n1 5\nn2 5\n' >table.obs
# Three stars over an evening in reduced barycentric days for the air mass, and their catalogue.
awk 'BEGIN { for (i = 0; i < 30; i++) { t = 55000.30 + i * 0.01; x = 1 + i * 0.02
  printf "%.5f %.4f %.4f %.4f\n", t, 10.5 + 0.25 * x + 0.002 * sin(i),
    11.2 + 0.3 * x + 0.003 * sin(2 * i), 12.0 + 0.35 * x + 0.004 * sin(3 * i) } }' >evening.dat
printf '3\n10.2 0.4\n10.9 0.7\n11.6 1.1\n' >evening.cat
# The stars list of "Resolve".
printf 'alpha Lyr\t18 36 56.3 +38 47 01\r\n' >stars.ini
# Settings of the periodic star: light elements, running means, site, fit model, periodogram grid,
# and absent cells as "99.9999".
# The periodic star as a delimited table on a stated scale, and as a ".dat" of commas.
awk 'BEGIN { print "BJD_TDB,V,C1"; for (i = 0; i < 200; i++) { t = 2455000 + i * 0.02
  printf "%.6f,%.6f,%.4f\n", t, 10 - 0.3 * sin(6.283185307179586 / 0.8 * (t - 2455000)),
    11 + 0.001 * (i % 5) } }' >periodic.csv
head -20 periodic.csv >comma.dat
printf '%s\n' '1 0' '2455000.2 0.8' '6 0.05' '12' '16.695 36.46 2.02 49.6' '1' '0.8 2' '0.37 1' \
  '0 0' '0.3 1.5 0 1 1500' '0' '99.9999' >periodic.ini

# ---- cases ----------------------------------------------------------------------------------
current=""
finish() {
  [ -n "$current" ] || return 0
  mv "$out/.records/exit" "$out/$current/@exit"
  mv "$out/.records/stdout" "$out/$current/@stdout"
  mv "$out/.records/stderr" "$out/$current/@stderr"
  current=""
}
# begin CASE FIXTURE[:NAME]...: a fresh folder with copies of the fixtures (named NAME there),
# the current one from now on.
begin() {
  finish
  current=$1
  shift
  mkdir "$out/$current"
  local f
  for f in "$@"; do cp "$out/fixtures/${f%%:*}" "$out/$current/${f#*:}"; done
  : >"$out/.records/exit"
  : >"$out/.records/stdout"
  : >"$out/.records/stderr"
}
# zb ARGS...: zet-batch in the current case's folder; the elapsed times on stderr are blanked.
zb() {
  local code=0
  (cd "$out/$current" && "$zet" "$@") >>"$out/.records/stdout" 2>"$out/.records/err" || code=$?
  sed -E -e 's/[0-9.]+ seconds passed/# seconds passed/' \
    -e '/ elapsed, /s/[0-9]+:[0-9]{2}:[0-9]{2}/#:##:##/g' "$out/.records/err" >>"$out/.records/stderr"
  rm "$out/.records/err"
  echo "$code" >>"$out/.records/exit"
}

begin help
for c in info save fit periodogram means summary-merge comparison barycentric resolve fold refine \
  extrema oc ephemeris airmass extinction predict transform random; do
  zb "$c" --help
done
begin usage-errors night3.dat
zb info
zb info missing.dat
zb fold night3.dat -o f.dat
zb means night3.dat --nightly 9
zb periodogram night3.dat --threads 0
zb predict --epoch 1 --period 1 --from 5 --to 6 --ra 1.5 --dec 2

begin info night3.dat twonights.dat flux.dat
zb info night3.dat
zb info night3.dat twonights.dat
zb info flux.dat

begin save night3.dat
zb save night3.dat -o whole
begin save-visible night3.dat
zb save night3.dat -o visible.dat --visible 2455000.35 2455000.42
begin save-channel night3.dat
zb save night3.dat -o third.dat --channel 3
begin save-token night3.dat
zb save night3.dat -o nines.dat --token 99.9999
begin save-separate twonights.dat
zb save twonights.dat --separate
begin save-reload night3.dat
zb save night3.dat -o again.dat
zb info again.dat
zb save again.dat -o again.dat

# Every option not given taken from zet.ini.
begin settings periodic.dat periodic.da! night3.dat periodic.ini:zet.ini
zb info periodic.dat
zb fit periodic.dat
zb periodogram periodic.dat --threads 1
zb refine periodic.dat --period 0.8
zb extrema periodic.dat
zb save night3.dat -o saved.dat
zb means periodic.dat --lines 0 -o lines.dat

begin fit periodic.dat
zb fit periodic.dat --degree 1 --period 0.8 --harmonics 2 --approximation approx.dat
begin fit-options periodic.dat
zb fit periodic.dat --degree 2 --period 0.8 --period 0.4 --symmetric --round-mean-time
begin fit-sigma night3.dat
zb fit night3.dat --degree 1 --use-sigma --all-channels
begin fit-no-mean-time flux.dat
zb fit flux.dat --degree 0 --period 0.25 --no-mean-time --all-channels

begin periodogram periodic.dat
zb periodogram periodic.dat --pmin 0.2 --pmax 2 --frequencies 2000 --threads 2
begin periodogram-spectra periodic.dat night3.dat
zb periodogram periodic.dat --pmin 0.2 --pmax 2 --frequencies 2000 --threads 2 --amplitude --window
zb periodogram night3.dat --pmin 0.05 --pmax 1 --frequencies 500 --harmonics 2 --all-channels \
  --use-sigma --amplitude
zb periodogram periodic.dat night3.dat --window
zb periodogram periodic.dat --method pdm --amplitude
zb periodogram periodic.dat --pmin 0.2 --pmax 2 --frequencies 500 --trend 1 --harmonics 2 \
  --fap-bootstrap 40 --seed 2 --threads 3
zb periodogram periodic.dat --pmin 0.2 --pmax 2 --frequencies 500 --seed 3
begin periodogram-options night3.dat
zb periodogram night3.dat --pmin 0.05 --pmax 0.5 --trend 1 --harmonics 2 --frequencies 500 \
  --use-sigma --all-channels --threads 1
begin periodogram-refused periodic.dat
zb periodogram periodic.dat --pmin 0.1 --pmax 1 --frequencies 100
begin periodogram-batch n1.dat n2.dat table.obs
zb periodogram --batch table.obs --pmin 0.2 --pmax 1 --frequencies 500 --threads 2
stars=(star1.dat star2.dat star3.dat star4.dat)
grid=(--pmin 0.2 --pmax 1 --frequencies 1000 --threads 2 --progress 1000)
begin periodogram-summary "${stars[@]}"
zb periodogram "${stars[@]}" "${grid[@]}" --summary summary.txt
begin periodogram-fap-summary "${stars[@]}"
zb periodogram "${stars[@]}" "${grid[@]}" --trend 1 --fap-bootstrap 20 --summary summary.txt
begin summary-merge "${stars[@]}"
zb periodogram "${stars[@]}" "${grid[@]}" --shard 1/2 --summary shard1.txt
zb periodogram "${stars[@]}" "${grid[@]}" --shard 2/2 --summary shard2.txt
zb summary-merge merged.txt shard1.txt shard2.txt
zb summary-merge refused.txt shard1.txt shard1.txt

begin refine periodic.dat
zb refine periodic.dat --period 0.79 --degree 1 --harmonics 2
begin refine-two periodic.dat
zb refine periodic.dat --period 0.8 --period 0.4 --harmonics 1 --harmonics 1
begin refine-sigma night3.dat
zb refine night3.dat --period 0.15 --use-sigma
begin refine-refits periodic.dat night3.dat
zb refine periodic.dat --period 0.79 --degree 1 --harmonics 2 --bootstrap 30 --seed 3 --threads 3
zb refine night3.dat --period 0.15 --use-sigma --monte-carlo 30 --threads 2
zb refine periodic.dat --period 0.8 --bootstrap 5 --monte-carlo 5

begin extrema periodic.dat periodic.da!
zb extrema periodic.dat --epoch 2455000.2 --period 0.8
zb extrema periodic.dat --order 4
begin extrema-list periodic.dat periodic.da!:keys.txt
zb extrema periodic.dat --intervals keys.txt --best
zb extrema periodic.dat --intervals none.txt
begin extrema-search periodic.dat
zb extrema periodic.dat --search --threads 2
begin extrema-timings periodic.dat periodic.times
zb extrema periodic.dat --intervals periodic.times --epoch 2455000.2 --period 0.8 --timings t.csv
zb extrema periodic.dat --around-ephemeris --secondary --epoch 2455000.2 --period 0.8 \
  --timings t.csv
zb extrema periodic.dat --around-ephemeris --half-width 0.1 --method kvw --timings t.ecsv \
  --threads 2
zb extrema periodic.dat --half-width 0.1
begin oc literature.txt
zb oc literature.txt --epoch 2455000.2 --period 0.8 -o oc.ecsv
zb ephemeris literature.txt --epoch 2455000.2 --period 0.8 --quadratic -o elements.csv
zb ephemeris literature.txt
zb ephemeris oc.ecsv --weights equal -o elements.ecsv
zb predict --from-ephemeris elements.csv --from 2457000 --to 2457002

begin fold periodic.dat
zb fold periodic.dat --period 0.8 --epoch 2455000.2 -o folded
begin fold-quadratic-frequency periodic.dat
zb fold periodic.dat --period -1.25 --epoch 2455000.2 --quadratic 1e-6 -o folded.dat
begin fold-time-scale periodic.csv periodic.dat
zb fold periodic.csv --period 0.8 --epoch 2455000.2 -o folded.ecsv
zb fold periodic.csv --period 0.8 --epoch 2455000.2 -o folded.csv
zb fold periodic.dat --time-scale HJD_UTC --period 0.8 --epoch 2455000.2 -o folded-hjd.ecsv
zb fold periodic.dat --time-scale HJD_UTC --period 0.8 --epoch 2455000.2 -o folded.fits \
  --format fits

begin import-options periodic.csv comma.dat
zb periodogram periodic.csv --columns V --pmin 0.5 --pmax 2 --frequencies 300 --trend 0 \
  --harmonics 1
zb periodogram periodic.csv comma.dat --pmin 0.5 --pmax 2 --frequencies 300
zb periodogram --delimited periodic.csv comma.dat --columns C1 --pmin 0.5 --pmax 2 \
  --frequencies 300 --trend 0 --harmonics 1
zb info comma.dat
zb info comma.dat --delimited --time-scale MJD
zb transform periodic.csv --negate-time -o negated.ecsv
zb transform periodic.csv --nsvs -o shifted.ecsv
zb means periodic.csv --running 5 0.03 -o running.dat --format ecsv

begin means-running periodic.dat
zb means periodic.dat --running 5 0.03 -o running.dat
begin means-lines periodic.dat
zb means periodic.dat --lines 8 -o lines.dat
begin means-nightly twonights.dat
zb means twonights.dat --nightly 1
begin means-nightly-filter twonights.dat
zb means twonights.dat --nightly 2 --filter B --jd-trunc
begin means-channel night3.dat
zb means night3.dat --channel-mean
zb means night3.dat --channel-mean -o means.dat
begin means-geometric twonights.dat
zb means twonights.dat --geometric -o geo.dat

begin comparison-weights night3.dat
zb comparison night3.dat --comparison 3 --magnitude 10.5 --mark 2 --mark 4 --mark 6 --weights
begin comparison-light-curve night3.dat
zb comparison night3.dat --comparison 3 --magnitude 10.5 --mark 2 --mark 4 --mark 6 --light-curve
begin comparison-run night3.dat
zb comparison night3.dat --comparison 3 --magnitude 10.5 --mark 2 --mark 4 --mark 6 --run \
  --output run.dat
begin comparison-correct night3.dat
zb comparison night3.dat --comparison 3 --magnitude 10.5 --correct --output corrected.dat
begin comparison-reversed night3.dat
zb comparison night3.dat --comparison 3 --magnitude 10.5 --reversed --mark 2 --mark 4 --mark 6 \
  --weights
begin comparison-run2 night3.dat evening.dat
zb comparison night3.dat --run2
zb comparison evening.dat --run2
begin comparison-run-stars night3.dat
zb comparison night3.dat --comparison 3 --magnitude 10.5 --run-stars
zb comparison night3.dat --comparison 3 --magnitude 10.5 --run-stars --all-simultaneous

coords=(--ra 16:41:41.6 --dec +36:27:35.5)
begin barycentric night3.dat
zb barycentric night3.dat "${coords[@]}" -o bary.dat
zb barycentric bary.dat "${coords[@]}" --to-geocentric -o back.dat
begin barycentric-times night3.dat
zb barycentric night3.dat "${coords[@]}" --print-times
zb barycentric night3.dat "${coords[@]}" --to-geocentric --print-times
begin barycentric-precise night3.dat
zb barycentric night3.dat "${coords[@]}" --precise -o tdb.dat
zb barycentric tdb.dat "${coords[@]}" --precise --to-geocentric --print-times

# Only what needs no lookup: a name in the list, a name refused as it stands. A closed local
# port as the host keeps any lookup on this machine.
begin resolve stars.ini:zet_stars.ini
zb resolve "alpha Lyr" --stars-list zet_stars.ini --host 127.0.0.1:1 --timeout-ms 300
zb resolve "R Le" --stars-list zet_stars.ini --host 127.0.0.1:1 --timeout-ms 300

site=(--ra 16.695 --dec 36.46 --longitude 2.02 --latitude 49.6)
begin airmass evening.dat
zb airmass evening.dat "${site[@]}" -o airmass.dat
begin extinction evening.dat evening.cat
zb extinction evening.dat "${site[@]}" --catalogue evening.cat -o extinction

begin predict
zb predict --epoch 2455000.2 --period 0.8 --from 2455100 --to 2455103
zb predict --epoch 2455000.2 --period 0.8 --quadratic 1e-7 --phase 0.5 --from 2455100 \
  --to 2455102 --ra 164141 --dec +362735 --utc-offset 3

# transform CASE FIXTURE ARGS...: one transform of FIXTURE to out.dat in its own case.
transform() {
  local name=$1 fixture=$2
  shift 2
  begin "transform-$name" "$fixture"
  zb transform "$fixture" "$@" -o out.dat
}
transform linear night3.dat --linear 0.5 2 0.1 3
transform linear-channel night3.dat --linear 1 1 0 0 --channel 3
transform linear-time night3.dat --linear -2455000 1 0 0 --time
transform negate-time night3.dat --negate-time
transform reciprocal-time flux.dat --reciprocal-time
transform lg-time flux.dat --lg-time
transform lg flux.dat --lg 1
transform lg-all flux.dat --lg all
transform pow10 night3.dat --pow10 2
transform pow10-all night3.dat --pow10 all
transform mag-to-flux night3.dat --mag-to-flux 2
transform flux-to-mag flux.dat --flux-to-mag 1
transform swap night3.dat --swap
transform split periodic.dat --split 1 10
transform time-to-channel night3.dat --time-to-channel
transform channel-to-time night3.dat --channel-to-time
transform zero-is-bad flux.dat --zero-is-bad
transform nsvs flux.dat --nsvs
transform clean flux.dat --clean
transform interpolate night3.dat --interpolate
transform interpolate-interval night3.dat --interpolate --interval 0.003
transform interpolate-replace night3.dat --interpolate-replace
transform colors night3.dat --colors
transform colors-from-fit twonights.dat --colors --from-fit --degree 1 --period 0.7
transform replace-with-colors night3.dat --replace-with-colors

begin random
zb random --points 20 --channels 3 -o uniform.dat
zb random --points 20 --channels 2 --gaussian --seed 7 -o gauss.dat
# "-o": the name as given, the writer's extension when it has none; --quiet lists no files.
begin output-names night3.dat periodic.dat evening.dat evening.cat
zb save night3.dat -o plain
zb save night3.dat -o notes.txt
zb save night3.dat -o night3
zb save night3.dat -o table --format csv
zb save night3.dat --quiet -o quiet
zb random --points 5 --channels 1 -o r
zb means periodic.dat --running 5 0.03 -o running
zb fold periodic.dat --period 0.8 --epoch 2455000.2 -o folded
zb extinction evening.dat "${site[@]}" --catalogue evening.cat -o fitted.txt
# 3.99 d over 0.02 .. 1 d: the default count fails the span, so the span gives it.
begin periodogram-count periodic.dat
zb periodogram periodic.dat --pmin 0.02 --pmax 1 --threads 1

# Without QtGui there is no plot, and the command list says so.
if "$zet" --help | grep -q '^  plot '; then
  begin commands
  zb --help
  zb
  zb nosuchcommand
  zb plot --help
  begin plot periodic.dat
  zb plot periodic.dat -o picture.jpg --size 320x200
  begin plot-options night3.dat
  zb plot night3.dat -o picture.jpg --size 300x240 --color --all-in-one --symbol line \
    --from 2455000.32 --to 2455000.45
  begin plot-fit periodic.dat periodic.ini:zet.ini
  zb plot periodic.dat -o fit.jpg --preset 1 --symbol point --fit
  # The PDF carries the moment it was written; the rest of it is recorded.
  begin plot-pdf night3.dat
  zb plot night3.dat -o picture.pdf --size 400x300 --color
  sed -i -E 's|/CreationDate \(D:[0-9]+Z\)|/CreationDate (D:00000000000000Z)|' \
    "$out/$current/picture.pdf"
  begin plot-file night3.dat
  zb plot night3.dat -o night.plt.dat
  zb plot night3.dat -o all.plt.dat --all-in-one
  begin plot-name periodic.dat
  zb plot periodic.dat -o picture --size 160x100
  zb plot periodic.dat -o quiet.jpg --size 160x100 --quiet
  begin plot-paper night3.dat periodic.dat
  zb plot night3.dat -o stack.png --style paper --width 88mm --dpi 150 --color
  zb plot night3.dat -o one.svg --style paper --width 60mm --dpi 100 --all-in-one --no-reverse
  zb plot periodic.dat -o phase.png --style paper --size 500x300 --phase 0.0938 --epoch 2455000 \
    --binned 12
  zb plot night3.dat -o window.jpg --style paper --size 400x300 --from 2455000.4 --to 2455001
  zb plot night3.dat -o pixels.svg --size 300x200
  zb plot night3.dat -o picture.png --size 300x200 --reverse
  zb plot night3.dat -o page.pdf --style paper --width 88mm --height 60mm
  sed -i -E 's|/CreationDate \(D:[0-9]+Z\)|/CreationDate (D:00000000000000Z)|' \
    "$out/$current/page.pdf"
  zb plot night3.dat -o outside.png --from 2456000 --to 2456001
  zb plot night3.dat -o picture.gif
  zb plot night3.dat -o e.png --binned 5
  begin plot-periodogram periodic.dat
  zb periodogram periodic.dat --pmin 0.05 --pmax 0.5 --trend 0 --harmonics 1 --frequencies 2000
  zb plot --periodogram periodicp0t1.dat -o periodogram.png --style paper --width 88mm --dpi 120
  zb plot --periodogram periodicp0t1.dat --by-period -o by-period.png --size 500x300 \
    --style paper
  zb plot --periodogram periodic.dat.none -o none.png
  zb frequencies periodic.dat --max 1 --window window.dat
  zb plot --spectrum window.dat -o window.svg --style paper --width 88mm --dpi 100
  begin plot-oc literature.txt
  zb oc literature.txt --epoch 2455000.2 --period 0.8 -o oc.ecsv
  zb plot --oc oc.ecsv --quadratic -o oc.jpg --size 500x360
  zb plot --oc literature.txt -o bare.jpg
else
  printf '%s\n' commands plot plot-options plot-fit plot-pdf plot-file plot-name plot-paper \
    plot-periodogram plot-oc >>"$out/skipped"
fi
finish

# ---- manifest -------------------------------------------------------------------------------
cd "$out"
rm -r .records
find . -path ./.home -prune -o -type f ! -name manifest.sha256 ! -name skipped -print |
  sed 's|^\./||' | LC_ALL=C sort | while IFS= read -r f; do
  printf '%s %s\n' "$f" "$(sha256sum <"$f" | cut -d' ' -f1)"
done >manifest.sha256
if [ "$record" = --record ]; then
  [ -s skipped ] && { echo "cannot record: this build skips $(tr '\n' ' ' <skipped)" >&2; exit 1; }
  cp manifest.sha256 "$here/expected.sha256"
  echo "recorded $(wc -l <manifest.sha256) items in $here/expected.sha256"
fi
