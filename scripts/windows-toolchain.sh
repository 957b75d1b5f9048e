#!/usr/bin/env bash
# The 32-bit Windows cross toolchain: installs the Debian packages it needs (MinGW-w64, Wine, NSIS, the host
# Qt tools, Wine's fonts), then builds Qt's qtbase, SQLite, PROJ, expat, GDAL and GoogleTest for i686 from Debian's
# source packages into a cache folder outside the checkout. Each part is rebuilt only when its version or
# recipe changes.
# Prints the prefix of the cross-built libraries on its last line.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD

qt_version=6.4.2
proj_version=9.1.1
sqlite_version=3.40.1
gtest_version=1.12.1
gdal_version=3.6.2
expat_version=2.5.0
recette=1        # raised whenever a build recipe below changes
# Parts added later have their own recipe number, so that raising one rebuilds that part alone.
declare -A recettes=([gdal]=2 [expat]=1)
jobs=${JOBS:-$(nproc)}

cache=${XDG_CACHE_HOME:-$HOME/.cache}/calculatrice/windows-i686-qt$qt_version-proj$proj_version-sqlite$sqlite_version-gtest$gtest_version
prefix=$cache/prefix
stamps=$cache/stamps
work=$cache/work
toolchain=$repo/cmake/mingw-i686.cmake

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
# apt and dpkg calls are serialised with other users of the machine.
apt() { flock /tmp/apt.lock $sudo env DEBIAN_FRONTEND=noninteractive apt-get "$@"; }

installe_paquets() {
    local paquets=(g++-mingw-w64-i686-posix gcc-mingw-w64-i686-posix mingw-w64-i686-dev binutils-mingw-w64-i686
                   wine wine64 wine32:i386 fonts-wine nsis
                   qt6-base-dev qt6-base-dev-tools qt6-translations-l10n proj-data
                   sqlite3 tcl dpkg-dev cmake ninja-build xvfb xauth xdotool)
    local manquants=() p
    for p in "${paquets[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || manquants+=("$p")
    done
    local sources_ok=1
    grep -rqs '^Types: *deb-src' /etc/apt/sources.list.d/ || grep -qs '^deb-src' /etc/apt/sources.list || sources_ok=0
    [ ${#manquants[@]} -eq 0 ] && [ $sources_ok -eq 1 ] && return 0
    if ! dpkg --print-foreign-architectures | grep -qx i386; then
        flock /tmp/apt.lock $sudo dpkg --add-architecture i386
    fi
    if [ $sources_ok -eq 0 ]; then
        printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' 'Components: main' \
               'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
            $sudo tee /etc/apt/sources.list.d/calculatrice-sources.sources > /dev/null
    fi
    echo "Installing: ${manquants[*]:-(source entries only)}"
    apt update -qq
    [ ${#manquants[@]} -eq 0 ] || apt install -y -qq --no-install-recommends "${manquants[@]}"
}

# fait NAME: true when NAME was built with the current version and recipe.
fait() { [ "$(cat "$stamps/$1" 2>/dev/null)" = "$2 recette ${recettes[$1]:-$recette}" ]; }
marque() { mkdir -p "$stamps"; echo "$2 recette ${recettes[$1]:-$recette}" > "$stamps/$1"; }

# source PACKAGE UPSTREAM_VERSION: extracts Debian's source package (patches applied) and prints its folder.
source_debian() {
    local dossier
    mkdir -p "$work/src"
    dossier=$(find "$work/src" -maxdepth 1 -type d -name "$1-$2*" | head -1)
    if [ -z "$dossier" ]; then
        (cd "$work/src" && apt source -qq "$1" > /dev/null 2>&1) ||
            { echo "apt-get source $1 failed" >&2; exit 1; }
        dossier=$(find "$work/src" -maxdepth 1 -type d -name "$1-$2*" | head -1)
        [ -n "$dossier" ] || { echo "Debian's source of $1 is not version $2" >&2; exit 1; }
    fi
    echo "$dossier"
}

construit_sqlite() {
    fait sqlite "$sqlite_version" && return 0
    local src b
    src=$(source_debian sqlite3 "$sqlite_version")
    b=$work/build-sqlite
    rm -rf "$b" && mkdir -p "$b"
    # The full tree's host tools do not cross-build: configure natively for the amalgamation, then compile it.
    (cd "$b" && "$src/configure" --disable-tcl > configure.log && make -s sqlite3.c > make.log)
    i686-w64-mingw32-gcc-posix -O2 -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
        -c "$b/sqlite3.c" -o "$b/sqlite3.o"
    mkdir -p "$prefix/lib" "$prefix/include"
    rm -f "$prefix/lib/libsqlite3.a"
    i686-w64-mingw32-ar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
    cp "$b/sqlite3.h" "$src/src/sqlite3ext.h" "$prefix/include/"
    marque sqlite "$sqlite_version"
}

# construit_cmake NAME VERSION PACKAGE[/FOLDER] INSTALL_PREFIX [CMAKE_OPTION...]: Debian's source of PACKAGE
# (its FOLDER when the project is in one) built for Windows with CMake and installed, unless NAME is built
# already with this version and recipe. A function configure_NAME, when there is one, is run in the build
# folder between the configuration and the build.
construit_cmake() {
    local nom=$1 version=$2 paquet=${3%%/*} installation=$4 sous=""
    [ "$paquet" = "$3" ] || sous=/${3#*/}
    shift 4
    fait "$nom" "$version" && return 0
    local src b=$work/build-$nom
    src=$(source_debian "$paquet" "$version")$sous
    rm -rf "$b"
    cmake -S "$src" -B "$b" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCALCULATRICE_WINDOWS_PREFIX="$prefix" \
          -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$installation" "$@" > "$work/$nom-configure.log"
    if declare -F "configure_$nom" > /dev/null; then (cd "$b" && "configure_$nom"); fi
    nice cmake --build "$b" --parallel "$jobs" > "$work/$nom-build.log"
    cmake --install "$b" > /dev/null
    marque "$nom" "$version"
}

construit_proj() {
    construit_cmake proj "$proj_version" proj "$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DENABLE_TIFF=OFF -DENABLE_CURL=OFF -DBUILD_APPS=OFF -DBUILD_TESTING=OFF \
        -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.a" \
        -DEXE_SQLITE3=/usr/bin/sqlite3
}

# Static, for GDAL's XML drivers (spreadsheets, GPX, KML). Debian's security patches test "XML_DTD == 1", as
# its own autotools build defines it; CMake's header defines it empty.
configure_expat() { sed -i 's/^#define XML_DTD$/#define XML_DTD 1/' expat_config.h; grep -qx '#define XML_DTD 1' expat_config.h; }
construit_expat() {
    construit_cmake expat "$expat_version" expat/expat "$prefix" \
        -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF \
        -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF
}

# Static, on the static PROJ and expat, with GDAL's own zlib, libtiff and libgeotiff: GTiff, VRT and MEM are
# always in, the other drivers the country builder reads are switched on one by one, and the vector drivers
# of the register files (CSV, ODS, XLSX, GPX; KML is always in).
construit_gdal() {
    construit_cmake gdal "$gdal_version" gdal "$prefix" \
        -DBUILD_SHARED_LIBS=OFF -DGDAL_USE_EXTERNAL_LIBS=OFF -DGDAL_USE_INTERNAL_LIBS=ON \
        -DGDAL_BUILD_OPTIONAL_DRIVERS=OFF -DOGR_BUILD_OPTIONAL_DRIVERS=OFF -DGDAL_USE_SQLITE3=OFF \
        -DGDAL_ENABLE_DRIVER_AAIGRID=ON -DGDAL_ENABLE_DRIVER_HFA=ON -DGDAL_ENABLE_DRIVER_SRTMHGT=ON \
        -DGDAL_ENABLE_DRIVER_XYZ=ON -DBUILD_APPS=OFF -DBUILD_TESTING=OFF \
        -DGDAL_USE_EXPAT=ON -DEXPAT_INCLUDE_DIR="$prefix/include" -DEXPAT_LIBRARY="$prefix/lib/libexpat.a" \
        -DOGR_ENABLE_DRIVER_CSV=ON -DOGR_ENABLE_DRIVER_ODS=ON -DOGR_ENABLE_DRIVER_XLSX=ON -DOGR_ENABLE_DRIVER_GPX=ON \
        -DBUILD_PYTHON_BINDINGS=OFF -DBUILD_JAVA_BINDINGS=OFF -DBUILD_CSHARP_BINDINGS=OFF \
        -DPROJ_INCLUDE_DIR="$prefix/include" -DPROJ_LIBRARY="$prefix/lib/libproj.a"
}

construit_gtest() {
    construit_cmake gtest "$gtest_version" googletest "$prefix" -DBUILD_GMOCK=ON
}

# Host tools (moc, rcc, uic) come from Debian's qt6-base-dev-tools of the same version. The dfsg tarball has no
# wintab header, hence no tablet events; OpenGL stays on (dynamic), the Windows plugin needs it.
construit_qt() {
    construit_cmake qt "$qt_version" qt6-base "$prefix/qt" -DBUILD_SHARED_LIBS=ON \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        -DINPUT_zlib=qt -DINPUT_pcre=qt -DINPUT_libpng=qt -DINPUT_libjpeg=qt -DINPUT_freetype=qt \
        -DINPUT_harfbuzz=qt -DINPUT_doubleconversion=qt \
        -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF
}

installe_paquets >&2
debut=$(date +%s)
{
    construit_sqlite
    construit_proj
    construit_expat
    construit_gdal
    construit_gtest
    construit_qt
} >&2
# The build folders are large and only needed again when a version changes.
if fait sqlite "$sqlite_version" && fait proj "$proj_version" && fait gdal "$gdal_version" &&
   fait expat "$expat_version" && fait gtest "$gtest_version" && fait qt "$qt_version"; then
    rm -rf "$work"/build-*
fi
echo "Windows toolchain ready in $(( $(date +%s) - debut )) s" >&2
echo "$prefix"
