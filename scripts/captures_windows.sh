#!/usr/bin/env bash
# Makes the Windows screenshots of the user guide (docs/screenshots/windows_*.png) under Wine, on a virtual
# display with a window manager: the installer's pages, its message when another conversion library is in
# C:\kartoza, the program's first start from the installer's last page, the demo register opened, saved as
# ODS and opened again. Wine gets a home of its own and no menu builder.
# Usage: scripts/captures_windows.sh INSTALLER (scripts/windows.sh makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
installateur=$(realpath "$1")
if [ "${CAPTURES_DANS_XVFB:-}" != 1 ]; then
    bash scripts/install-deps.sh openbox imagemagick xdotool
    CAPTURES_DANS_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -br" bash "$0" "$@"
fi

sortie=$PWD/docs/screenshots
travail=$(mktemp -d /tmp/calculatrice-captures-XXXXXX)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
      wineserver -k 2> /dev/null || true; rm -rf "$travail"' EXIT
mkdir -p "$travail/maison"
export HOME=$travail/maison XDG_CONFIG_HOME=$travail/maison/.config XDG_DATA_HOME=$travail/maison/.local/share
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Wine in French, as the users' Windows: its own dialogs (the country file's) take their texts from the
# locale, built here when the system has no French one.
if ! locale -a 2> /dev/null | grep -qi '^fr_FR.utf-\?8$'; then
    localedef -i fr_FR -f UTF-8 "$travail/fr_FR.UTF-8" 2> /dev/null || true
    export LOCPATH=$travail
fi
export LANG=fr_FR.UTF-8
programme="drive_c/Program Files (x86)/Calculatrice d'altitude"

SCRIPT_X=captures_windows
# shellcheck source=scripts/fenetres_x.sh
source scripts/fenetres_x.sh
gestionnaire_fenetres
# Wine's windows take longer to be drawn.
ATTENTE_CAPTURE=0.8
# A fresh Wine prefix, with Wine's interface font where Windows keeps its fonts.
prefixe() {
    export WINEPREFIX=$travail/$1
    wineboot -i > /dev/null 2>&1
    wineserver -w
    cp /usr/share/wine/fonts/tahoma.ttf /usr/share/wine/fonts/tahomabd.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
}
attendre_fichier() {
    for _ in $(seq 1 150); do
        [ -e "$1" ] && return 0
        sleep 0.2
    done
    echo "captures_windows : $1 n'apparaît pas" >&2
    return 1
}
# NSIS's French caption ends with a space.
titre="Installation de Calculatrice d'altitude ?"

# The installer's folder page, then its last page, whose button starts the program in the demo folder.
prefixe propre
wine "$installateur" > /dev/null 2>&1 &
fenetre "$titre" > /dev/null
capture windows_installation
touches "$titre" Return
attendre_fichier "$WINEPREFIX/$programme/desinstaller.exe"
sleep 2
capture windows_installation_terminee
touches "$titre" Return
fenetre "Choix du pays" > /dev/null
capture windows_premier_demarrage
# Windows' own file dialog: its name field takes no Ctrl+A.
touches "Choix du pays" End shift+Home
saisir "Choix du pays" "LUX.ctp"
touches "Choix du pays" Return
fenetre "Répertoire des fichiers d'altitude" > /dev/null
touches "Répertoire des fichiers d'altitude" Return
sleep 1
capture windows_fenetre_principale
# The demo register opened (Windows' own file dialog), its columns dialog, the checked list; then saved as
# ODS and opened again, the spreadsheet half under Windows.
touches "Calcul d'altitude" ctrl+o
touches "Ouvrir une liste" End shift+Home
saisir "Ouvrir une liste" "registre.csv"
touches "Ouvrir une liste" Return
fenetre "Colonnes de la liste" > /dev/null
capture windows_colonnes_liste
touches "Colonnes de la liste" Return
sleep 1
touches "Calcul d'altitude" ctrl+s
touches "Enregistrer les résultats" End shift+Home
saisir "Enregistrer les résultats" "resultats.ods"
capture windows_enregistrer_resultats
touches "Enregistrer les résultats" Return
attendre_fichier "$WINEPREFIX/$programme/demo/resultats.ods"
touches "Calcul d'altitude" ctrl+o
touches "Ouvrir une liste" End shift+Home
saisir "Ouvrir une liste" "resultats.ods"
touches "Ouvrir une liste" Return
fenetre "Colonnes de la liste" > /dev/null
touches "Colonnes de la liste" Return
sleep 1
# Saved again under the same name: the dialog asks before replacing it.
touches "Calcul d'altitude" ctrl+s
touches "Enregistrer les résultats" End shift+Home
saisir "Enregistrer les résultats" "resultats.ods"
touches "Enregistrer les résultats" Return
sleep 1
capture windows_remplacer_resultats
touches "Enregistrer les résultats" Escape
sleep 0.5
touches "Enregistrer les résultats" Escape
# The window that makes a country, then the user guide (F1), as Windows draws them.
touches "Calcul d'altitude" alt+f f
fenetre "Fabriquer un pays" > /dev/null
sleep 1
capture windows_fabriquer_pays
touches "Fabriquer un pays" Escape
sleep 0.5
touches "Calcul d'altitude" F1
fenetre "Guide de l'utilisateur" > /dev/null
sleep 1
capture windows_guide
wineserver -k || true
sleep 1

# Another conversion library already in C:\kartoza: the installer says it keeps it.
prefixe etranger
mkdir -p "$WINEPREFIX/drive_c/kartoza"
printf 'MZ une autre bibliothèque' > "$WINEPREFIX/drive_c/kartoza/KartozaApi.dll"
wine "$installateur" > /dev/null 2>&1 &
fenetre "$titre" > /dev/null
touches "$titre" Return
sleep 3
capture windows_convertisseur_conserve
touches "$titre" Return
attendre_fichier "$WINEPREFIX/$programme/desinstaller.exe"
wineserver -k || true
