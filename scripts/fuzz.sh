#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) and runs each
# for a bounded time (seconds, first argument; 60 by default). Any finding fails the run; the input that found
# it is left in build-fuzz/trouvailles/.
set -euo pipefail
cd "$(dirname "$0")/.."
secondes=${1:-60}
build=build-fuzz
cibles=$(sed -n 's/^ *ajouter_cible_fuzz(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
      -DCALCULATRICE_FUZZ=ON -DCALCULATRICE_TESTS=OFF -DCALCULATRICE_BENCHMARKS=OFF > /dev/null
# shellcheck disable=SC2086
cmake --build "$build" --parallel "$(nproc)" --target graines_fuzz $cibles
rm -rf "$build/graines" && "$build/fuzz/graines_fuzz" "$build/graines"
cp data/demo/grottes.txt "$build/graines/liste/"
mkdir -p "$build/trouvailles" "$build/journaux"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen
for cible in $cibles; do
    corpus="$build/corpus/$cible"
    mkdir -p "$corpus"
    graines="$build/graines/${cible#fuzz_}"
    [ -d "$graines" ] || graines=""
    dict=""
    [ -f "fuzz/${cible#fuzz_}.dict" ] && dict="-dict=fuzz/${cible#fuzz_}.dict"
    echo "== $cible: $secondes s"
    # shellcheck disable=SC2086
    if ! "$build/fuzz/$cible" -max_total_time="$secondes" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$build/trouvailles/$cible-" $dict "$corpus" $graines > "$build/journaux/$cible.log" 2>&1; then
        tail -n 60 "$build/journaux/$cible.log"
        echo "fuzz target $cible found a fault; input in $build/trouvailles/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/journaux/$cible.log" | tail -n 2 || true
done
echo "fuzz: $(echo $cibles | wc -w) targets ran, no finding"
