#!/usr/bin/env bash
# A long fuzzing campaign (not for CI): every fuzz target in turn, on CORES processes, until EXECUTIONS runs
# in all (10^7 by default), then the coverage of each target's corpus.
#
#     scripts/campagne_fuzz.sh CORES [EXECUTIONS]
#
# The corpora are kept between campaigns in $CAMPAGNE_DOSSIER (~/.cache/calculatrice/campagne_fuzz by
# default), outside the build folders: corpus/<target>/, trouvailles/ (inputs that found a fault),
# journaux/<target>/ (one log per process), couverture/ (the coverage reports). CAMPAGNE_SECONDES, when set,
# stops each target after that many seconds even below its executions; CAMPAGNE_CIBLES limits the run to the
# targets named. Any finding makes the script fail after every target has run.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
coeurs=${1:?usage: scripts/campagne_fuzz.sh CORES [EXECUTIONS]}
executions=${2:-10000000}
dossier=${CAMPAGNE_DOSSIER:-$HOME/.cache/calculatrice/campagne_fuzz}
mkdir -p "$dossier"
dossier=$(cd "$dossier" && pwd)
# The targets' list and the sanitizers' settings, as the other fuzz commands have them.
# shellcheck source=scripts/fuzz-commun.sh
source scripts/fuzz-commun.sh
build=build-campagne
couverture=build-campagne-couverture
par_processus=$(( (executions + coeurs - 1) / coeurs ))

configurer() {  # folder, extra compiler flags
    cmake -S . -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
          -DCMAKE_C_FLAGS="$2" -DCMAKE_CXX_FLAGS="$2" \
          -DCALCULATRICE_FUZZ=ON -DCALCULATRICE_TESTS=OFF -DCALCULATRICE_BENCHMARKS=OFF > /dev/null
    cmake --build "$1" --parallel "$coeurs" --target cibles_fuzz > "$dossier/construction.log"
}

configurer "$build" ""
cibles_configurees "$build"
cibles=${CAMPAGNE_CIBLES:-$cibles}
rm -rf "$dossier/graines" && "$build/fuzz/graines_fuzz" "$dossier/graines"
mkdir -p "$dossier/trouvailles"
# The targets' temporary folders (the tile tree, the registry file written at every run) in memory: on a
# disk, opening and closing the registry file costs most of a run.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

bilan=()
for cible in $cibles; do
    nom=${cible#fuzz_}
    corpus="$dossier/corpus/$cible"
    journaux="$dossier/journaux/$cible"
    mkdir -p "$corpus"
    rm -rf "$journaux" && mkdir -p "$journaux"
    options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -runs="$par_processus"
             -artifact_prefix="$dossier/trouvailles/$cible-")
    [ -f "fuzz/$nom.dict" ] && options+=(-dict="$racine/fuzz/$nom.dict")
    # The cave list is read up to its 32000-byte buffer and beyond.
    [ "$cible" = fuzz_liste ] && options+=(-max_len=32768)
    [ -n "${CAMPAGNE_SECONDES:-}" ] && options+=(-max_total_time="$CAMPAGNE_SECONDES")
    graines="$dossier/graines/$nom"
    [ -d "$graines" ] || graines=""
    echo "== $cible: $coeurs processes, $par_processus executions each"
    debut=$(date +%s)
    # Each process writes fuzz-N.log in the current folder.
    # shellcheck disable=SC2086
    (cd "$journaux" && "$racine/$build/fuzz/$cible" -jobs="$coeurs" -workers="$coeurs" "${options[@]}" \
        "$corpus" $graines > /dev/null 2>&1) || true
    duree=$(( $(date +%s) - debut ))
    faites=$(cat "$journaux"/fuzz-*.log | awk '/^stat::number_of_executed_units:/ {n += $2} END {print n + 0}')
    trouvees=$(find "$dossier/trouvailles" -name "$cible-*" | wc -l)
    ligne="$cible: $faites executions in $duree s ($(( $faites / (duree > 0 ? duree : 1) ))/s), corpus $(ls "$corpus" | wc -l) inputs, $trouvees findings"
    echo "$ligne"
    bilan+=("$ligne")
done

# Coverage: the targets rebuilt with clang's source-based coverage replay their corpora once.
configurer "$couverture" "-fprofile-instr-generate -fcoverage-mapping"
mkdir -p "$dossier/couverture"
for cible in $cibles; do
    rm -f "$dossier/couverture/$cible".*.profraw
    # The seeds too: libFuzzer keeps in the corpus only the inputs it makes.
    graines="$dossier/graines/${cible#fuzz_}"
    [ -d "$graines" ] || graines=""
    # shellcheck disable=SC2086
    LLVM_PROFILE_FILE="$dossier/couverture/$cible.%p.profraw" ASAN_OPTIONS=detect_leaks=0 \
        "$couverture/fuzz/$cible" -runs=0 -max_len=32768 "$dossier/corpus/$cible" $graines > /dev/null 2>&1 || true
    llvm-profdata-14 merge -sparse "$dossier/couverture/$cible".*.profraw -o "$dossier/couverture/$cible.profdata"
    rm -f "$dossier/couverture/$cible".*.profraw
    llvm-cov-14 report "$couverture/fuzz/$cible" -instr-profile="$dossier/couverture/$cible.profdata" \
        "$racine/src" "$racine/converter" > "$dossier/couverture/$cible.txt"
    echo "== coverage of $cible: regions and lines of each source file it reaches"
    awk 'NR > 2 && !/^-/ && $4 != "0.00%" {printf "%-36s %8s %8s\n", $1, $4, $10}' "$dossier/couverture/$cible.txt"
done

printf '%s\n' "${bilan[@]}"
if [ -n "$(ls -A "$dossier/trouvailles")" ]; then
    echo "findings in $dossier/trouvailles/" >&2
    exit 1
fi
