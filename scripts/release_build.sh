# Sourced by run, install and package: the Release build in build-release, without tests,
# benchmarks or fuzz targets, so that it needs only the packages of ZET_RUN_PACKAGES.
# Usage: zet_release_build [TARGET...]   (no target: everything that is installed)
zet_release_build() {
  cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DZET_BUILD_TESTS=OFF -DZET_BENCH=OFF \
    -DZET_FUZZ=OFF >/dev/null
  local targets=()
  local target
  for target in "$@"; do targets+=(--target "$target"); done
  cmake --build build-release -j "$(nproc)" "${targets[@]}"
}
