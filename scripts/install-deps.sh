#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Бланкар needs.
# Safe to run again: packages already present are left alone.
#   --fuzz  also installs clang and libFuzzer (compiler-rt), which only the
#           fuzz targets need (-DBLANKAR_FUZZ=ON); the normal build uses GCC.
set -euo pipefail

FUZZ=0
for arg in "$@"; do
  case "$arg" in
    --fuzz) FUZZ=1 ;;
    *) echo "Usage: $0 [--fuzz]" >&2; exit 2 ;;
  esac
done

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6
  libquazip1-qt6-dev libgsf-1-dev libsodium-dev
  # run
  qt6-translations-l10n qt6-qpa-plugins fonts-liberation
  # run: the print journal (SQLite through Qt SQL)
  libqt6sql6-sqlite
  # run: HTTPS for the update check (Qt's TLS backend loads OpenSSL)
  libssl3 ca-certificates
  # tests: PDF inspection, a display for screenshots
  poppler-utils xvfb xauth
  # tests: a printer as on any office computer (a scheduler of their own with a cups-pdf queue)
  cups cups-client printer-driver-cups-pdf
  # packaging: the Debian package (dpkg-shlibdeps) and the tools its test checks it with
  dpkg-dev file man-db lintian desktop-file-utils appstream shared-mime-info xdg-utils
)
if [ "$FUZZ" -eq 1 ]; then
  # fuzz targets: clang, and compiler-rt with libFuzzer and the sanitizers' runtimes
  PACKAGES+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
