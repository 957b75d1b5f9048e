#!/usr/bin/env bash
# The package test: builds the Debian package (scripts/paquet.sh), checks its name, fields and contents
# (files, owners, permissions, desktop entry, metainfo, lintian), installs and purges it in a temporary dpkg
# root, and runs the installed program from an extracted copy under Xvfb: started in the desktop entry's
# folder, its country dialog opens there on the demo, and the demo answers a point query.
set -euo pipefail
cd "$(dirname "$0")/.."
racine_projet=$PWD
build=${PAQUET_BUILD_DIR:-build-paquet}
version=$(sed -n 's/^project(.* VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
arch=$(dpkg --print-architecture)
paquet="$build/calculatrice-altitude_${version}_${arch}.deb"
echecs=0
echec() { echo "ÉCHEC : $*" >&2; echecs=$((echecs + 1)); }

rm -f "$build"/calculatrice-altitude_*.deb
bash scripts/paquet.sh > "${TMPDIR:-/tmp}/paquet-construction.$$.log" 2>&1 ||
    { tail -n 40 "${TMPDIR:-/tmp}/paquet-construction.$$.log"; exit 1; }
rm -f "${TMPDIR:-/tmp}/paquet-construction.$$.log"
[ -f "$paquet" ] || { echo "ÉCHEC : $paquet n'a pas été construit" >&2; ls "$build"/*.deb >&2 || true; exit 1; }
echo "== $paquet"

travail=$(mktemp -d)
trap 'rm -rf "$travail"' EXIT

# --- Fields: name, version, dependencies worked out from the binaries.
champ() { dpkg-deb -f "$paquet" "$1"; }
[ "$(champ Package)" = calculatrice-altitude ] || echec "Package : $(champ Package)"
[ "$(champ Version)" = "$version" ] || echec "Version : $(champ Version)"
[ "$(champ Architecture)" = "$arch" ] || echec "Architecture : $(champ Architecture)"
for dependance in libqt6widgets6 libproj25 libgdal32 libc6; do
    champ Depends | grep -q "\b$dependance\b" || echec "Depends sans $dependance : $(champ Depends)"
done

# --- Contents: every file under /usr, owned by root, with the permissions Debian expects.
dpkg-deb -c "$paquet" > "$travail/contenu"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
attendus=(
    ./usr/bin/calculatrice ./usr/bin/creer_pays
    "./usr/lib/$multiarch/calculatrice-altitude/libKartozaApi.so"
    "./usr/lib/$multiarch/calculatrice-altitude/kartoza.txt"
    "./usr/lib/$multiarch/calculatrice-altitude/geodesie_proj.so"
    "./usr/lib/$multiarch/calculatrice-altitude/classeurs_ogr.so"
    ./usr/share/applications/calculatrice-altitude.desktop
    ./usr/share/metainfo/calculatrice-altitude.metainfo.xml
    ./usr/share/icons/hicolor/scalable/apps/calculatrice-altitude.svg
    ./usr/share/man/man1/calculatrice.1.gz ./usr/share/man/man1/creer_pays.1.gz
    ./usr/share/doc/calculatrice-altitude/copyright ./usr/share/doc/calculatrice-altitude/changelog.gz
    ./usr/share/calculatrice-altitude/aide/guide-utilisateur.md
    ./usr/share/calculatrice-altitude/demo/LUX.ctp ./usr/share/calculatrice-altitude/demo/grottes.txt
)
for taille in 16 22 24 32 48 64 128 256; do
    attendus+=("./usr/share/icons/hicolor/${taille}x${taille}/apps/calculatrice-altitude.png")
done
for fichier in "${attendus[@]}"; do
    awk -v f="$fichier" '$6 == f { t = 1 } END { exit !t }' "$travail/contenu" ||
        echec "absent du paquet : $fichier"
done
dalles=$(grep -c '/demo/LUX[A-Z][A-Z][0-9][0-9]\.dem$' "$travail/contenu" || true)
[ "$dalles" -ge 20 ] || echec "le pays de démonstration n'a que $dalles dalles"
awk '
    $2 != "root/root" { print "propriétaire " $2 " : " $6 }
    $6 !~ /^\.\/usr\// && $6 != "./" { print "hors de /usr : " $6 }
    $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "dossier " $1 " : " $6 }
    $1 ~ /^-/ && $6 ~ /^\.\/usr\/bin\// && $1 != "-rwxr-xr-x" { print "programme " $1 " : " $6 }
    $1 ~ /^-/ && $6 !~ /^\.\/usr\/bin\// && $1 != "-rw-r--r--" { print "fichier " $1 " : " $6 }
' "$travail/contenu" > "$travail/fautes"
if [ -s "$travail/fautes" ]; then echec "contenu :"; cat "$travail/fautes" >&2; fi

# --- The desktop entry, the metainfo and lintian.
racine="$travail/racine"
dpkg-deb -x "$paquet" "$racine"
bureau="$racine/usr/share/applications/calculatrice-altitude.desktop"
desktop-file-validate "$bureau" || echec "desktop-file-validate"
valeur_bureau() { sed -n "s/^$1=//p" "$bureau"; }
[ -x "$racine/usr/bin/$(valeur_bureau Exec)" ] || echec "Exec ne désigne pas un programme du paquet"
[ -f "$racine/usr/share/icons/hicolor/scalable/apps/$(valeur_bureau Icon).svg" ] || echec "Icon sans fichier"
dossier_demo=$(valeur_bureau Path)
[ -f "$racine$dossier_demo/LUX.ctp" ] || echec "Path ne mène pas au pays de démonstration"
if command -v appstreamcli > /dev/null; then
    # The identifier is the package's name: the project owns no domain name to build a reverse-DNS one on.
    appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info \
        "$racine/usr/share/metainfo/calculatrice-altitude.metainfo.xml" || echec "appstreamcli validate"
fi
# The guide where the help window looks for it beside the installed program, with every image it shows.
aide="$racine/usr/bin/../share/calculatrice-altitude/aide"
[ -f "$aide/guide-utilisateur.md" ] || echec "le guide n'est pas là où le programme le cherche"
grep -oE '\]\((guide|screenshots)/[^)]*\)' "$aide/guide-utilisateur.md" | sed 's/^](//; s/)$//' | sort -u > "$travail/images"
[ -s "$travail/images" ] || echec "le guide ne montre aucune image"
while read -r image; do
    [ -f "$aide/$image" ] || echec "image du guide absente du paquet : $image"
done < "$travail/images"
# Errors fail; the other tags are shown.
lintian --fail-on error "$paquet" > "$travail/lintian" 2>&1 || echec "lintian signale des erreurs"
grep -v '^running with root' "$travail/lintian" || true
# The project's version in the latest release of the changelog and of the metainfo (written at each release)
# and in the manual pages (from the build).
zcat "$racine/usr/share/doc/calculatrice-altitude/changelog.gz" | sed -n 1p |
    grep -q "^calculatrice-altitude ($version) " ||
    echec "la dernière entrée du changelog n'est pas la version $version"
grep -m 1 '<release ' "$racine/usr/share/metainfo/calculatrice-altitude.metainfo.xml" | grep -q "version=\"$version\"" ||
    echec "la dernière version du metainfo n'est pas $version"
for page in calculatrice creer_pays; do
    zcat "$racine/usr/share/man/man1/$page.1.gz" | sed -n 1p | grep -q "\"Calculatrice d'altitude $version\"" ||
        echec "page de manuel $page sans la version $version"
    avertissements=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$racine/usr/share/man/man1/$page.1.gz" \
                     2>&1 > /dev/null)
    [ -z "$avertissements" ] || echec "page de manuel $page : $avertissements"
done

# --- Install and purge in a dpkg root of its own: nothing may stay behind.
base="$travail/base"
mkdir -p "$base/var/lib/dpkg/info" "$base/var/lib/dpkg/updates"
touch "$base/var/lib/dpkg/status"
# The dependencies are the machine's, not the temporary root's: dpkg is told to go on without them.
dpkg_base() { dpkg --root="$base" --force-depends --force-not-root --log=/dev/null "$@" > "$travail/dpkg" 2>&1; }
dpkg_base -i "$paquet" || { echec "dpkg -i dans une racine temporaire"; cat "$travail/dpkg" >&2; }
[ -x "$base/usr/bin/calculatrice" ] || echec "dpkg -i n'a pas installé le programme"
dpkg_base -P calculatrice-altitude || { echec "dpkg -P dans une racine temporaire"; cat "$travail/dpkg" >&2; }
restes=$(find "$base" -mindepth 1 -not -path "$base/var/lib/dpkg*" -not -type d)
[ -z "$restes" ] || echec "fichiers laissés après la purge : $restes"

# --- The installed program, run from the extracted copy under Xvfb.
for binaire in "$racine/usr/bin/calculatrice" "$racine/usr/bin/creer_pays" \
               "$racine/usr/lib/$multiarch/calculatrice-altitude/libKartozaApi.so" \
               "$racine/usr/lib/$multiarch/calculatrice-altitude/geodesie_proj.so" \
               "$racine/usr/lib/$multiarch/calculatrice-altitude/classeurs_ogr.so"; do
    if ldd "$binaire" | grep -q 'not found'; then echec "bibliothèque introuvable pour $binaire"; fi
done
# The program starts without PROJ: the library that computes through it is loaded at the first list.
if ldd "$racine/usr/bin/calculatrice" | grep -q 'libproj'; then echec "calculatrice est lié à PROJ"; fi
"$racine/usr/bin/creer_pays" --aide | grep -q '^Usage : creer_pays' || echec "creer_pays --aide"
xvfb-run -a -s "-screen 0 1024x768x24" bash "$racine_projet/scripts/essai_bureau.sh" \
    "$racine/usr/bin/calculatrice" "$racine$dossier_demo" || echec "le programme installé sous Xvfb"

if [ "$echecs" -ne 0 ]; then
    echo "paquet : $echecs échec(s)" >&2
    exit 1
fi
echo "paquet : $paquet vérifié"
