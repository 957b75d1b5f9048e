#!/usr/bin/env bash
# Checks an installer in fresh Wine prefixes: the silent install puts the program, the conversion library
# and the demo country in place; the program starts on a virtual display with its main window and the
# country dialog; the uninstaller leaves none of its files; a conversion library already in C:\kartoza
# that is not this installer's stays as it was. Usage: scripts/windows-installation.sh INSTALLER
set -euo pipefail
installateur=$(realpath "$1")
essai=$(mktemp -d /tmp/calculatrice-installation-XXXXXX)
trap '[ -n "${GARDER:-}" ] || rm -rf "$essai"' EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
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
for f in calculatrice.exe Qt6Widgets.dll platforms/qwindows.dll translations/qtbase_fr.qm demo/LUX.ctp demo/grottes.txt \
         desinstaller.exe; do
    [ -f "$WINEPREFIX/$programme/$f" ] || echec "$f manque"
done
for f in KartozaApi.dll kartoza.txt proj.db ntf_r93.gsb; do
    [ -f "$WINEPREFIX/drive_c/kartoza/$f" ] || echec "C:\\kartoza\\$f manque"
done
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
desinstaller
[ "$(md5sum < "$WINEPREFIX/drive_c/kartoza/KartozaApi.dll")" = "$avant" ] || echec "KartozaApi.dll retirée"
echo "Installation vérifiée : $(basename "$installateur")"
