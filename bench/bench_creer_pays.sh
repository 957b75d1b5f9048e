#!/usr/bin/env bash
# The country builder on 100 ASCII grids of 1000 x 1000 points at 25 m (Lambert 93, no .prj, -99999 for no
# data), into a country at 25 m in Lambert II étendu, side by side with what a user of GDAL's own programs
# would run for the same grid: gdalbuildvrt, then gdalwarp -et 0 (bilinear, the builder's warp settings)
# onto the country's grid points. Wall time and peak memory of each, from /usr/bin/time -v.
#   bench/bench_creer_pays.sh [WORK_FOLDER]   (BUILD_DIR=build by default; about 1 GB written there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build}
travail=${1:-$(mktemp -d)}
mkdir -p "$travail"
rm -rf "$travail/pays" "$travail/mosaique.vrt" "$travail/gdalwarp.tif"
[ -d "$travail/sources" ] || "$build/bench/grilles_ascii" "$travail/sources" 10

mesure() {  # label, then the command; prints the label, the wall time and the peak resident memory
    local label=$1; shift
    /usr/bin/time -v "$@" > "$travail/$label.sortie" 2> "$travail/$label.temps"
    awk -v l="$label" '/Elapsed \(wall clock\)/ {t=$NF} /Maximum resident set size/ {m=$NF}
        END {printf "%-14s %10s  %8.0f Mo\n", l, t, m/1024}' "$travail/$label.temps"
}

mesure creer_pays "$build/tools/creer_pays/creer_pays" "$travail/sources" "$travail/pays" --pas 25 \
    --prefixe BENCH --systeme-source 2154 --suivi
# The country's grid, from the builder's report: "Emprise : X de XMIN à XMAX, Y de YMIN à YMAX, pas de 25 m (NX × NY points)".
read -r xmin xmax ymin ymax nx ny < <(sed -n 's/^Emprise : X de \(-*[0-9]*\) à \(-*[0-9]*\), Y de \(-*[0-9]*\) à \(-*[0-9]*\), pas de [0-9]* m (\([0-9]*\) × \([0-9]*\) points)$/\1 \2 \3 \4 \5 \6/p' "$travail/creer_pays.sortie")
mesure gdalbuildvrt gdalbuildvrt -q -a_srs EPSG:2154 "$travail/mosaique.vrt" "$travail"/sources/*.asc
mesure gdalwarp gdalwarp -q -et 0 -r bilinear -wo XSCALE=1 -wo YSCALE=1 -wo INIT_DEST=NO_DATA -dstnodata nan \
    -ot Float32 -t_srs EPSG:27572 -te $((xmin - 13)).5 $((ymin - 13)).5 $((xmax + 12)).5 $((ymax + 12)).5 -ts "$nx" "$ny" \
    "$travail/mosaique.vrt" "$travail/gdalwarp.tif"
grep '^Dalles' "$travail/creer_pays.sortie"
du -sh "$travail/pays" "$travail/gdalwarp.tif"
