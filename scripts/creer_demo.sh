#!/usr/bin/env bash
# Makes the demo country (Luxembourg, Lambert II étendu, 50 m, prefix LUX) into DEST_DIR unless its
# country file is already there. Usage: scripts/creer_demo.sh BUILD_DIR DEST_DIR
set -euo pipefail
if [ $# -ne 2 ]; then
    echo "Usage : $0 BUILD_DIR DEST_DIR" >&2
    exit 2
fi
racine="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$1" && pwd)"
dest="$2"
outil="$build/tools/creer_pays/creer_pays"
if [ -f "$dest/LUX.ctp" ]; then
    echo "Le pays de démonstration est déjà dans $dest"
    exit 0
fi
if [ ! -x "$outil" ]; then
    echo "$outil est introuvable : construisez d'abord le projet (GDAL est nécessaire)" >&2
    exit 1
fi
# The country file is written last, so a folder without it holds at most an interrupted run's tiles,
# which --ecraser replaces (it removes only this prefix's files).
"$outil" "$racine/data/demo/elev_lux.tif" "$dest" --pas 50 --prefixe LUX --nom Luxembourg --ecraser
