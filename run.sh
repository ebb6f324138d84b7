#!/usr/bin/env bash
# Installs what is missing, builds Бланкар (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBLANKAR_BUILD_TESTS=OFF -DBLANKAR_BUILD_BENCH=OFF >/dev/null
cmake --build build/release --target blankar
exec ./build/release/src/blankar "$@"
