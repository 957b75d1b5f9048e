#!/usr/bin/env bash
# Configures and builds the project in build/ (RelWithDebInfo unless BUILD_TYPE says otherwise), with the
# conversion library's folder inside the build, so that trying the converted mode needs no root.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" \
      -DKARTOZA_DIR="$PWD/$build/kartoza" "$@"
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
