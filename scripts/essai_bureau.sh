#!/usr/bin/env bash
# Plays a user of the installed program on an X display (run it under xvfb-run): starts PROGRAM in FOLDER as
# the desktop entry does, picks LUX.ctp in the country dialog that opens there, confirms the tile folder,
# imports a cave list (the centre of Luxembourg city, then FOLDER/grottes.txt) through the clipboard, copies
# the checked list back, and quits from the menu. Fails at the first step whose window or text
# doesn't come. Usage: scripts/essai_bureau.sh PROGRAM FOLDER
set -euo pipefail
programme=$1
dossier=$2
travail=$(mktemp -d)
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2> /dev/null; rm -rf "$travail"' EXIT
export HOME="$travail" XDG_CONFIG_HOME="$travail/.config" QT_QPA_PLATFORM=xcb

SCRIPT_X=essai_bureau
# shellcheck source=scripts/fenetres_x.sh
source "$(dirname "$0")/fenetres_x.sh"
disparue() {
    for _ in $(seq 1 50); do
        xdotool search --onlyvisible --name "^$1\$" > /dev/null 2>&1 || return 0
        sleep 0.2
    done
    echo "essai_bureau : la fenêtre « $1 » reste ouverte" >&2
    return 1
}
presse_papier() { xclip -o -selection clipboard 2> /dev/null || true; }

cd "$dossier"
"$programme" > "$travail/sortie" 2>&1 &
pid=$!

# The country dialog opens in the working folder: the demo's country file is there. The menu bar's height
# is measured now, before a status bar adds its height to the window's.
fenetre "Choix du pays" > /dev/null
h=$(barre)
touches "Choix du pays" ctrl+a
saisir "Choix du pays" "LUX.ctp"
touches "Choix du pays" Return
touches "Répertoire des fichiers d'altitude" Return
disparue "Répertoire des fichiers d'altitude"
sleep 0.5
if xdotool search --onlyvisible --name "^Calculatrice d'altitude\$" > /dev/null 2>&1; then
    echo "essai_bureau : une erreur s'affiche au chargement du pays" >&2
    exit 1
fi

# The cave list through the clipboard: a first row at the centre of Luxembourg city with a recorded altitude
# of 0, whose error is then the model's altitude there, and the demo's list; "Importer", then the whole grid
# copied back. The controls are where the window's fixed layout puts them, below the menu bar.
{ printf 'Centre\t874500\t2519350\t0\r\n'; cat "$dossier/grottes.txt"; } | xclip -selection clipboard -i
cliquer "Calcul d'altitude" 77 $((h + 172))
sleep 1
cliquer "Calcul d'altitude" 30 $((h + 225))
xdotool key --delay 50 ctrl+a ctrl+c
sleep 0.3
liste=$(presse_papier)
# The copy starts with the grid's titles; each cave's error is its fifth column, its model altitude the sixth.
lignes=$(($(grep -c . <<< "$liste" || true) - 1))
attendues=$(($(grep -c . "$dossier/grottes.txt") + 1))
verifiees=$(awk -F '\t' 'NR > 1 && $5 ~ /^-?[0-9]+$/' <<< "$liste" | grep -c . || true)
if ! head -n 1 <<< "$liste" | grep -qE $'^Nom\tX \\(m\\)\tY \\(m\\)\tZ /m\tErreur /m\tAlt\\. modèle' ||
        ! grep -qE $'^Centre\t874500\t2519350\t0\t289\t289\t' <<< "$liste" || [ "$lignes" -ne "$attendues" ] ||
        [ "$verifiees" -ne "$attendues" ]; then
    echo "essai_bureau : liste vérifiée inattendue ($lignes lignes, $verifiees vérifiées, $attendues attendues) :" >&2
    head -n 3 <<< "$liste" >&2
    exit 1
fi

# "&Quitter" from the "&Fichier" menu ends the program normally.
touches "Calcul d'altitude" alt+f q
for _ in $(seq 1 50); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.2
done
if kill -0 "$pid" 2> /dev/null; then
    echo "essai_bureau : le programme ne s'arrête pas par « Quitter »" >&2
    exit 1
fi
statut=0
wait "$pid" || statut=$?
pid=""
if [ "$statut" -ne 0 ]; then
    echo "essai_bureau : le programme s'est terminé avec le code $statut" >&2
    cat "$travail/sortie" >&2
    exit 1
fi
echo "essai_bureau : pays de démonstration chargé, 289 m au centre de Luxembourg, $((lignes - 1)) cavités vérifiées"
