#!/usr/bin/env bash
# Long random fuzzing, by hand: every target for SECONDS seconds each (first argument, 600 by default),
# from a random seed, its corpus kept and grown in build-fuzz/corpus/ from one run to the next.
#   scripts/fuzz.sh 3600
set -euo pipefail
cd "$(dirname "$0")/.."
secondes=${1:-600}
source scripts/fuzz-commun.sh
preparer_fuzz
for cible in $cibles; do
    echo "== $cible: $secondes s"
    lancer_cible "$cible" "$build/corpus/$cible" -max_total_time="$secondes"
done
echo "fuzz: $(echo "$cibles" | wc -w) targets ran, no finding"
