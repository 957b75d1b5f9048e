# shellcheck shell=bash
# What the two fuzz commands share (sourced by scripts/fuzz.sh and scripts/fuzz-rejeu.sh): builds the fuzz
# targets with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in build-fuzz/, writes the
# seed corpora, and runs one target; a finding fails the run and leaves its input in build-fuzz/trouvailles/.
build="build-fuzz"
# The targets, as CMake lists them in the build (set by preparer_fuzz, or cibles_configurees).
cibles=""
cibles_configurees() { cibles=$(cat "$1/fuzz/cibles.txt"); }
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export QT_QPA_PLATFORM=offscreen

# Configures and builds the targets and the seed writer, then writes the seeds into build-fuzz/graines/.
preparer_fuzz() {
    bash scripts/install-deps.sh
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
          -DCALCULATRICE_FUZZ=ON -DCALCULATRICE_TESTS=OFF -DCALCULATRICE_BENCHMARKS=OFF > /dev/null
    cmake --build "$build" --parallel "${JOBS:-$(nproc)}" --target cibles_fuzz
    cibles_configurees "$build"
    rm -rf "$build/graines" && "$build/fuzz/graines_fuzz" "$build/graines"
    cp data/demo/grottes.txt "$build/graines/liste/"
    mkdir -p "$build/trouvailles" "$build/journaux"
}

# Put before a target's command by scripts/fuzz-rejeu.sh (setarch -R: the same addresses at every run).
lanceur=""

# lancer_cible TARGET CORPUS [libFuzzer options...]: runs the target over CORPUS (where it also keeps the
# inputs it finds) and its seeds, with its dictionary when it has one.
lancer_cible() {
    local cible=$1 corpus=$2
    shift 2
    local graines="$build/graines/${cible#fuzz_}" dict=""
    [ -d "$graines" ] || graines=""
    [ -f "fuzz/${cible#fuzz_}.dict" ] && dict="-dict=fuzz/${cible#fuzz_}.dict"
    mkdir -p "$corpus"
    # shellcheck disable=SC2086
    if ! $lanceur "$build/fuzz/$cible" "$@" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
            -artifact_prefix="$build/trouvailles/$cible-" $dict "$corpus" $graines > "$build/journaux/$cible.log" 2>&1; then
        tail -n 60 "$build/journaux/$cible.log"
        echo "fuzz target $cible found a fault; input in $build/trouvailles/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$build/journaux/$cible.log" | tail -n 2 || true
}
