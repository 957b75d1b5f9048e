#!/usr/bin/env bash
# The fuzz stage of the test command: every target replays the seed corpora and then a fixed number of
# mutations from seed 1, starting from an empty corpus each time, so that two runs on the same code
# execute the same inputs (as far as each target is itself deterministic: no clock, no changing paths).
# Long random runs are scripts/fuzz.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-commun.sh
# Runs per target, about ten seconds each on the development machine; a target not listed gets 10000.
declare -A executions=([fuzz_dalle]=40000 [fuzz_pays]=5000 [fuzz_catalogue]=2000 [fuzz_angles]=200000 [fuzz_tableau]=100000 [fuzz_liste]=20000
                       [fuzz_convertisseur]=200000)
# Without address randomisation: libFuzzer learns from compared values, pointers among them, so the same
# addresses at every run keep the mutations the same.
setarch -R true 2> /dev/null && lanceur="setarch -R"
preparer_fuzz
for cible in $cibles; do
    n=${executions[$cible]:-10000}
    echo "== $cible: $n runs from seed 1"
    rm -rf "$build/rejeu/$cible"
    lancer_cible "$cible" "$build/rejeu/$cible" -runs="$n" -seed=1 -reload=0
done
echo "fuzz: $(echo "$cibles" | wc -w) targets replayed, no finding"
