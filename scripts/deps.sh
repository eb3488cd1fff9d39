# Sourced by the scripts: installs from Debian's archive whatever of the listed packages is missing.
# Usage: zet_install_packages pkg...
zet_install_packages() {
  local missing=()
  local pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing missing packages: ${missing[*]}"
  local runner=()
  if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
      runner=(sudo)
    else
      echo "error: these packages are missing and neither root nor sudo is available to install them:" >&2
      echo "  ${missing[*]}" >&2
      return 1
    fi
  fi
  export DEBIAN_FRONTEND=noninteractive
  if ! "${runner[@]}" apt-get install -y -q "${missing[@]}"; then
    "${runner[@]}" apt-get update -q && "${runner[@]}" apt-get install -y -q "${missing[@]}" || {
      echo "error: could not install: ${missing[*]}" >&2
      return 1
    }
  fi
}

# What building the window and zet-batch needs (scripts/run, scripts/install, scripts/package).
ZET_RUN_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg-dev
  qt6-svg-dev libqt6svg6 liberfa-dev libcfitsio-dev libqt6network6 libssl3 fonts-dejavu-core)

# What building and testing needs.
ZET_BUILD_PACKAGES=(g++ cmake make pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libjpeg-dev
  qt6-svg-dev libqt6svg6 libgtest-dev googletest libbenchmark-dev clang libclang-rt-14-dev xvfb
  xauth fonts-dejavu-core liberfa-dev libcfitsio-dev libqt6network6 libssl3 parallel dpkg-dev)
