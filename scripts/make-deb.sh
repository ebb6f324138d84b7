#!/usr/bin/env bash
# Builds the Debian package of Бланкар (blankar_VERSION_ARCH.deb) into the
# folder given, or the current one. Install it with
#   apt install ./blankar_*.deb
set -euo pipefail
out_dir="$(realpath "${1:-.}")"
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
build_dir=build/package
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DBLANKAR_BUILD_TESTS=OFF -DBLANKAR_BUILD_BENCH=OFF >/dev/null
cmake --build "$build_dir" --target blankar blankar_desktop_files
staging="$(mktemp -d "${TMPDIR:-/tmp}/blankar-deb.XXXXXX")"
trap 'rm -rf "$staging"' EXIT
cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$staging"
mkdir -p "$out_dir"
cp "$staging"/blankar_*.deb "$out_dir/"
ls "$out_dir"/blankar_*.deb
