#!/usr/bin/env bash
# The test command: installs what is missing, builds, and runs every test; then the Debian package's test,
# the same suite built with AddressSanitizer and UndefinedBehaviorSanitizer, and every fuzz target replayed
# over its seed corpus with a fixed number of mutations from a fixed seed. SANS_PAQUET=1, SANS_SANITIZERS=1
# and SANS_FUZZ=1 skip those stages.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}

bash scripts/build.sh
ctest --test-dir build --output-on-failure --parallel "$jobs" --timeout 120

if [ "${SANS_PAQUET:-}" != "1" ]; then
    bash scripts/test_paquet.sh
fi

if [ "${SANS_SANITIZERS:-}" != "1" ]; then
    BUILD_DIR=build-asan bash scripts/build.sh -DCALCULATRICE_SANITIZE=ON -DCALCULATRICE_BENCHMARKS=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
    LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
    UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-asan --output-on-failure --parallel "$jobs" --timeout 120
fi

if [ "${SANS_FUZZ:-}" != "1" ]; then
    bash scripts/fuzz-rejeu.sh
fi
