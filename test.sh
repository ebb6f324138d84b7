#!/usr/bin/env bash
# Installs what is missing, builds Бланкар with its tests and runs every test headless.
#
# The tests run where a printer is installed, as on most computers: a CUPS
# scheduler of their own with a cups-pdf queue as the default printer. Tests
# that need a machine without printers arrange that for themselves.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/test

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  SUDO=(sudo)
fi
queue_dir="$(mktemp -d "${TMPDIR:-/tmp}/blankar-cups.XXXXXX")"
stop_queue() {
  ./scripts/cups-pdf-queue.sh stop "$queue_dir" || true
  "${SUDO[@]}" rm -rf "$queue_dir"
}
trap stop_queue EXIT
if ! CUPS_SERVER="$(./scripts/cups-pdf-queue.sh start "$queue_dir")"; then
  echo "test.sh: could not start the CUPS scheduler with the cups-pdf printer the tests run with" >&2
  exit 1
fi
export CUPS_SERVER
echo "Printer for the tests: $(lpstat -d)"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure "$@"
