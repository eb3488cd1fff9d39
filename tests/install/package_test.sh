#!/usr/bin/env bash
# Makes the Debian package of BUILD, unpacks it into a scratch root with dpkg -x and runs the
# programs from there: their versions, the files a desktop and a shell look for, the dependencies.
# Usage: package_test.sh BUILD SCRATCH VERSION
set -euo pipefail
build=$1 scratch=$2 version=$3
rm -rf "$scratch"
mkdir -p "$scratch"
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack did not make the package"; }
deb="$scratch/out/zet_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb") in: $(ls "$scratch/out")"

depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libqt6gui6 libqt6core6 liberfa1 libcfitsio10 libjpeg62-turbo; do
  [[ $depends == *"$library"* ]] || fail "Depends does not name $library: $depends"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/bin/zet usr/bin/zet-batch usr/share/applications/zet.desktop \
  usr/share/icons/hicolor/scalable/apps/zet.svg usr/share/man/man1/zet.1 \
  usr/share/man/man1/zet-batch.1 usr/share/bash-completion/completions/zet-batch; do
  [ -s "$root/$file" ] || fail "the package holds no $file"
done
# The libraries are the system's: nothing but the unpacked programs comes from the scratch root.
[ "$(env -u LD_LIBRARY_PATH "$root/usr/bin/zet-batch" --version)" = "zet-batch $version" ] ||
  fail "zet-batch --version from the package"
[ "$(env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM \
  "$root/usr/bin/zet" --version)" = "zet $version" ] || fail "zet --version from the package"
grep -q '^Exec=zet ' "$root/usr/share/applications/zet.desktop" || fail "the desktop entry runs zet"
grep -q '^Icon=zet$' "$root/usr/share/applications/zet.desktop" || fail "the desktop entry's icon"
echo "ok: $(basename "$deb")"
