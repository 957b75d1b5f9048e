#!/usr/bin/env bash
# Makes the screenshots of the user guide (docs/guide/*.png) from the installed program, started as the
# desktop entry starts it, on a virtual display with a window manager. Needs the package installed
# (scripts/paquet.sh, then apt install ./build-paquet/calculatrice-altitude_*.deb).
# Usage: scripts/captures_guide.sh [PROGRAM [DEMO_FOLDER]]
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${CAPTURES_DANS_XVFB:-}" != 1 ]; then
    manquants=()
    for p in openbox imagemagick xdotool xclip xvfb xauth; do
        dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q 'install ok installed' || manquants+=("$p")
    done
    if [ ${#manquants[@]} -ne 0 ]; then
        sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${manquants[@]}"
    fi
    CAPTURES_DANS_XVFB=1 exec xvfb-run -a -s "-screen 0 800x600x24 -br" bash "$0" "$@"
fi

programme=${1:-/usr/bin/calculatrice}
demo=${2:-/usr/share/calculatrice-altitude/demo}
sortie=$PWD/docs/guide
mkdir -p "$sortie"
travail=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done; rm -rf "$travail"' EXIT
# A home folder of its own, with a short name for the dialogs' side panel.
mkdir -p "$travail/moi"
export HOME="$travail/moi" XDG_CONFIG_HOME="$travail/moi/.config"

SCRIPT_X=captures_guide
# shellcheck source=scripts/fenetres_x.sh
source scripts/fenetres_x.sh
gestionnaire_fenetres

cd "$demo"
"$programme" > "$travail/sortie" 2>&1 &
pids+=($!)

# First start: the country dialog opens in the demo folder.
fenetre "Choix du pays" > /dev/null
# The menu bar's height, before a status bar adds its height to the window's.
h=$(barre)
capture premier-demarrage
touches "Choix du pays" ctrl+a
saisir "Choix du pays" "LUX.ctp"
touches "Choix du pays" Return
fenetre "Répertoire des fichiers d'altitude" > /dev/null
capture dossier-dalles
touches "Répertoire des fichiers d'altitude" Return
sleep 0.5

# Types X and Y into the main window, asks for the altitude and waits for its answer.
interroger() {
    cliquer "Calcul d'altitude" 190 $((h + 66))
    touches "Calcul d'altitude" ctrl+a
    saisir "Calcul d'altitude" "$1"
    cliquer "Calcul d'altitude" 190 $((h + 98))
    touches "Calcul d'altitude" ctrl+a
    saisir "Calcul d'altitude" "$2"
    cliquer "Calcul d'altitude" 77 $((h + 140))
    fenetre "Calculatrice d'altitude" > /dev/null
}

# The point query at the centre of Luxembourg city.
interroger 874500 2519350
capture altitude
touches "Calculatrice d'altitude" Return

# The demo's cave list, checked.
xclip -selection clipboard -i < "$demo/grottes.txt"
cliquer "Calcul d'altitude" 77 $((h + 172))
sleep 1
capture liste-verifiee
# An error's explanation, in its tooltip.
xdotool mousemove --window "$(fenetre "Calcul d'altitude")" 285 $((h + 225))
sleep 1.5
import -window root "$travail/ecran.png"
convert "$travail/ecran.png" -trim +repage "$sortie/liste-bulle.png"
echo "captures_guide : liste-bulle.png"

# The map of the country, with the checked caves.
touches "Calcul d'altitude" alt+f c
fenetre "Carte du pays" > /dev/null
sleep 2
capture carte
# The report image of that view, saved from the map's own menu.
rm -f "$sortie/carte-rapport.png"  # no overwrite question in the way
touches "Carte du pays" ctrl+s
fenetre "Enregistrer l'image" > /dev/null
touches "Enregistrer l'image" ctrl+a
saisir "Enregistrer l'image" "$sortie/carte-rapport.png"
touches "Enregistrer l'image" Return
sleep 1.5
echo "captures_guide : carte-rapport.png"
touches "Carte du pays" ctrl+w
sleep 0.3

# The converted mode: the model's system, then the points' in decimal degrees.
touches "Calcul d'altitude" alt+c i
fenetre "Système de coordonnées - Modèle de terrain" > /dev/null
# The list of systems has the focus: the model's own system is its first entry.
touches "Système de coordonnées - Modèle de terrain" Home
capture systeme-modele
touches "Système de coordonnées - Modèle de terrain" Return
sleep 0.5
touches "Calcul d'altitude" alt+c p
fenetre "Système de coordonnées - Points à tester" > /dev/null
# WGS 84 (GPS) is the list's second entry, after the model's own system.
touches "Système de coordonnées - Points à tester" Home Down
sleep 0.3
cliquer "Système de coordonnées - Points à tester" 100 131
capture systeme-points
touches "Système de coordonnées - Points à tester" Return
sleep 0.5
interroger 49.6116 6.1319
capture altitude-gps
touches "Calculatrice d'altitude" Return

# "À propos".
touches "Calcul d'altitude" alt+a o
fenetre "Calculatrice d'altitude" > /dev/null
capture a-propos
touches "Calculatrice d'altitude" Return
touches "Calcul d'altitude" alt+f q
