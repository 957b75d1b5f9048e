#!/usr/bin/env bash
# The Windows country builder under Wine against the Linux one: the demo's source copied into a folder whose
# name has accents and spaces, made into a country in another such folder with the demo's command, gives the
# same country file and tiles, byte for byte, as the Linux build's demo.
# Usage: demo_comme_linux.sh WINE_WRAPPER CREER_PAYS_EXE SOURCE LINUX_DEMO_FOLDER
set -euo pipefail
wine_sh=$1 outil=$2 source=$3 demo=$4
[ -f "$demo/LUX.ctp" ] || { echo "Pas de pays de démonstration Linux dans $demo" >&2; exit 1; }
essai=$(mktemp -d "${TMPDIR:-/tmp}/creer-pays-XXXXXX")
trap 'rm -rf "$essai"' EXIT
mkdir "$essai/Données été"
cp "$source" "$essai/Données été/élévation lux.tif"
windows() { local chemin="Z:$1"; echo "${chemin//\//\\}"; }
"$wine_sh" "$outil" "$(windows "$essai/Données été/élévation lux.tif")" "$(windows "$essai/Pays créé")" \
    --pas 50 --prefixe LUX --nom Luxembourg
attendus=$(cd "$demo" && find . -type f \( -name '*.ctp' -o -name '*.dem' \) | sort)
obtenus=$(cd "$essai/Pays créé" && find . -type f | sort)
[ "$attendus" = "$obtenus" ] || { echo "Fichiers différents :"; diff <(echo "$attendus") <(echo "$obtenus"); exit 1; }
while IFS= read -r f; do
    cmp "$demo/$f" "$essai/Pays créé/$f"
done <<< "$attendus"
echo "$(wc -l <<< "$attendus") fichiers identiques à ceux de Linux"
