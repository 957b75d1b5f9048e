#!/usr/bin/env bash
# Checks an installer in fresh Wine prefixes: the silent install puts the program, the conversion library
# and the demo country in place; the program starts on a virtual display with its main window and the
# country dialog; the uninstaller leaves none of its files; a conversion library already in C:\kartoza
# that is not this installer's stays as it was, and the country builder still finds PROJ's data. Wine gets
# a home of its own in the temporary folder and no menu builder, so that the installs leave no menu entry or
# icon in the user's home. Usage: scripts/windows-installation.sh INSTALLER
set -euo pipefail
installateur=$(realpath "$1")
source_demo=$(realpath "$(dirname "$0")/../data/demo/elev_lux.tif")
essai=$(mktemp -d /tmp/calculatrice-installation-XXXXXX)
trap '[ -n "${GARDER:-}" ] || rm -rf "$essai"' EXIT
mkdir -p "$essai/maison"
export HOME=$essai/maison XDG_CONFIG_HOME=$essai/maison/.config XDG_DATA_HOME=$essai/maison/.local/share
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
programme="drive_c/Program Files (x86)/Calculatrice d'altitude"
menu="drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Calculatrice d'altitude"
echec() { echo "Installation : $*" >&2; exit 1; }

nouveau_prefixe() {
    export WINEPREFIX=$essai/$1
    wineboot -i > /dev/null 2>&1
    wineserver -w
}
installer() { wine "$installateur" /S; wineserver -w; }
desinstaller() {
    wine "C:\\Program Files (x86)\\Calculatrice d'altitude\\desinstaller.exe" /S
    wineserver -w
    # The uninstaller runs from a copy of itself that ends after the first process.
    sleep 2
    wineserver -w
}

nouveau_prefixe propre
installer
for f in calculatrice.exe classeurs_ogr.dll geodesie_proj.dll creer_pays.exe Qt6Widgets.dll \
         platforms/qwindows.dll translations/qtbase_fr.qm proj/proj.db proj/ntf_r93.gsb demo/LUX.ctp \
         demo/grottes.txt demo/registre.csv aide/guide-utilisateur.md desinstaller.exe; do
    [ -f "$WINEPREFIX/$programme/$f" ] || echec "$f manque"
done
for f in KartozaApi.dll kartoza.txt proj.db ntf_r93.gsb egm96_15.gtx; do
    [ -f "$WINEPREFIX/drive_c/kartoza/$f" ] || echec "C:\\kartoza\\$f manque"
done
# The conversion library needs no DLL beside it but Windows' own.
[ -z "$(find "$WINEPREFIX/drive_c/kartoza" -name '*.dll' ! -name KartozaApi.dll)" ] ||
    echec "C:\\kartoza contient d'autres DLL que KartozaApi.dll"
[ -f "$WINEPREFIX/$menu/Calculatrice d'altitude.lnk" ] || echec "pas de raccourci dans le menu Démarrer"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\CalculatriceAltitude' > /dev/null 2>&1 ||
    echec "pas d'inscription dans Programmes et fonctionnalités"
# The Wine server started without a display must end before the program is started on one.
wineserver -w

# The program's two first windows, from the demo folder as the shortcut starts it.
fenetres=$essai/fenetres.txt
cat > "$essai/fenetres.sh" <<'FIN'
cd "$WINEPREFIX/$PROGRAMME/demo"
wine "C:\\Program Files (x86)\\Calculatrice d'altitude\\calculatrice.exe" &
for i in $(seq 60); do
    sleep 1
    xdotool search --onlyvisible --name "Choix du pays" > /dev/null 2>&1 && break
done
xdotool search --name "" getwindowname %@ 2>/dev/null | sort -u > "$FENETRES"
wineserver -k
FIN
PROGRAMME=$programme FENETRES=$fenetres xvfb-run -a bash "$essai/fenetres.sh"
grep -qx "Calcul d'altitude" "$fenetres" || echec "la fenêtre « Calcul d'altitude » ne s'ouvre pas"
grep -qx "Choix du pays" "$fenetres" || echec "le dialogue « Choix du pays » ne s'ouvre pas"

desinstaller
[ ! -e "$WINEPREFIX/$programme" ] || echec "la désinstallation laisse $(find "$WINEPREFIX/$programme" | head -3)"
[ ! -e "$WINEPREFIX/drive_c/kartoza" ] || echec "la désinstallation laisse C:\\kartoza"
[ ! -e "$WINEPREFIX/$menu" ] || echec "la désinstallation laisse le menu Démarrer"

# A conversion library that another program installed stays.
nouveau_prefixe etranger
mkdir -p "$WINEPREFIX/drive_c/kartoza"
printf 'MZ une autre bibliothèque' > "$WINEPREFIX/drive_c/kartoza/KartozaApi.dll"
avant=$(md5sum < "$WINEPREFIX/drive_c/kartoza/KartozaApi.dll")
installer
[ "$(md5sum < "$WINEPREFIX/drive_c/kartoza/KartozaApi.dll")" = "$avant" ] || echec "KartozaApi.dll remplacée"
[ ! -e "$WINEPREFIX/drive_c/kartoza/proj.db" ] || echec "données de conversion installées à côté d'une autre bibliothèque"
# The country builder, with no PROJ data in C:\kartoza, takes its own.
mkdir -p "$WINEPREFIX/drive_c/essai"
cp "$source_demo" "$WINEPREFIX/drive_c/essai/"
wine "C:\\Program Files (x86)\\Calculatrice d'altitude\\creer_pays.exe" 'C:\essai\elev_lux.tif' 'C:\essai\pays' \
     --pas 50 --prefixe LUX > "$essai/creer_pays.txt" 2>&1 ||
    { cat "$essai/creer_pays.txt" >&2; echec "creer_pays.exe échoue"; }
wineserver -w
[ -f "$WINEPREFIX/drive_c/essai/pays/LUX.ctp" ] || echec "creer_pays.exe n'écrit pas le pays"
desinstaller
[ "$(md5sum < "$WINEPREFIX/drive_c/kartoza/KartozaApi.dll")" = "$avant" ] || echec "KartozaApi.dll retirée"
echo "Installation vérifiée : $(basename "$installateur")"
