#!/usr/bin/env bash
# Start-up cost of the libraries the program links: a bare Qt window that shows and quits, built alone and
# linked as the program is, beside what linking more would cost. Prints the mean of RUNS starts of each
# (default 20) and how many libraries each loads; offscreen on Linux, on a virtual display under Wine.
#   bench/demarrage.sh [RUNS]            Linux: the bare window; the window linked with every library the
#                                        built program names (PROGRAMME, default build/src/ui/calculatrice);
#                                        with PROJ (as the program linked before PROJ moved into
#                                        geodesie_proj); with PROJ and GDAL.
#   bench/demarrage.sh --windows [RUNS]  Windows under Wine, from the cross build BUILD_WINDOWS (default
#                                        build-windows, made by scripts/windows.sh): the bare window; the
#                                        window with the static PROJ linked in (as the program was before);
#                                        the DLLs the real calculatrice.exe imports and loads in its first
#                                        15 s (main window and country dialog).
# GARDER=1 keeps the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
windows=0
if [ "${1:-}" = "--windows" ]; then
    windows=1
    shift
fi
runs=${1:-20}
# Under Wine on a virtual display: Qt's event loop needs Wine's window driver even offscreen.
if [ "$windows" = 1 ] && [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" --windows "$runs"
fi
travail=$(mktemp -d)
trap '[ -n "${GARDER:-}" ] || rm -rf "$travail"' EXIT
mkdir -m 700 "$travail/execution"
export XDG_RUNTIME_DIR=$travail/execution
# The PROJ calls of the geoid's height, so that a static PROJ is linked in; never made at the start.
cat > "$travail/fenetre.cpp" <<'FIN'
#include <QApplication>
#include <QTimer>
#include <QWidget>
#ifdef AVEC_PROJ
#include <proj.h>
#endif
int main(int argc, char** argv) {
    QApplication application(argc, argv);
#ifdef AVEC_PROJ
    if (argc > 100) {
        PJ* p = proj_create(nullptr, argv[1]);
        proj_trans(p, PJ_FWD, proj_coord(0, 0, 0, 0));
        proj_destroy(p);
    }
#endif
    QWidget fenetre;
    fenetre.show();
    QTimer::singleShot(0, &application, &QApplication::quit);
    return application.exec();
}
FIN

# mesurer NAME COMMAND...: the mean start of RUNS runs, after one that warms the page cache; the number of
# libraries comes from the global BIBLIOTHEQUES.
mesurer() {
    local nom=$1
    shift
    # Their output into a file: under Wine, the services that the first run starts would hold a pipe open.
    "$@" > "$travail/sortie.log" 2>&1 || { cat "$travail/sortie.log" >&2; exit 1; }
    local debut fin
    debut=$(date +%s%N)
    for _ in $(seq "$runs"); do "$@" >> "$travail/sortie.log" 2>&1; done
    fin=$(date +%s%N)
    awk -v e="$nom" -v d="$debut" -v f="$fin" -v n="$runs" -v b="$BIBLIOTHEQUES" \
        'BEGIN { printf "%-12s %7.1f ms a start, %d libraries\n", e, (f - d) / n / 1e6, b }'
}

if [ "$windows" = 0 ]; then
    programme=${PROGRAMME:-build/src/ui/calculatrice}
    [ -x "$programme" ] || { echo "$programme not built (scripts/build.sh)" >&2; exit 1; }
    liees=()
    while read -r bibliotheque; do liees+=("-l:$bibliotheque"); done < <(
        readelf -d "$programme" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p')
    qt=$(pkg-config --cflags --libs Qt6Widgets)
    g++ -std=c++20 -O2 -fPIC "$travail/fenetre.cpp" -o "$travail/qt" $qt
    g++ -std=c++20 -O2 -fPIC "$travail/fenetre.cpp" -o "$travail/programme" $qt -Wl,--no-as-needed "${liees[@]}"
    g++ -std=c++20 -O2 -fPIC "$travail/fenetre.cpp" -o "$travail/proj" $qt -Wl,--no-as-needed $(pkg-config --libs proj)
    g++ -std=c++20 -O2 -fPIC "$travail/fenetre.cpp" -o "$travail/gdal" $qt -Wl,--no-as-needed $(pkg-config --libs proj gdal)
    echo "$programme names: ${liees[*]#-l:}"
    export QT_QPA_PLATFORM=offscreen
    for essai in qt programme proj gdal; do
        BIBLIOTHEQUES=$(ldd "$travail/$essai" | wc -l)
        mesurer "$essai" "$travail/$essai"
    done
    exit 0
fi

# --- Windows, under Wine.
build=$racine/${BUILD_WINDOWS:-build-windows}
prefix=$(sed -n 's/^CALCULATRICE_WINDOWS_PREFIX:[A-Z]*=//p' "$build/CMakeCache.txt" 2>/dev/null || true)
[ -n "$prefix" ] && [ -f "$build/src/ui/calculatrice.exe" ] ||
    { echo "no Windows build in $build (scripts/windows.sh)" >&2; exit 1; }
cat > "$travail/CMakeLists.txt" <<'FIN'
cmake_minimum_required(VERSION 3.25)
project(demarrage CXX)
set(CMAKE_CXX_STANDARD 20)
find_package(Qt6 REQUIRED COMPONENTS Widgets)
find_package(PROJ CONFIG REQUIRED)
add_executable(qt fenetre.cpp)
target_link_libraries(qt PRIVATE Qt6::Widgets)
add_executable(proj fenetre.cpp)
target_compile_definitions(proj PRIVATE AVEC_PROJ)
target_link_libraries(proj PRIVATE Qt6::Widgets PROJ::proj)
FIN
cmake -S "$travail" -B "$travail/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/mingw-i686.cmake" -DCALCULATRICE_WINDOWS_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake > "$travail/configure.log" ||
    { cat "$travail/configure.log"; exit 1; }
cmake --build "$travail/build" > "$travail/build.log" || { cat "$travail/build.log"; exit 1; }
# The windows run as the installed program does: Qt's and the runtime's DLLs and Qt's Windows platform
# beside them.
dossier=$travail/fenetres
mkdir -p "$dossier/platforms"
cp "$travail/build/qt.exe" "$travail/build/proj.exe" "$prefix"/qt/bin/Qt6{Core,Gui,Widgets}.dll "$dossier/"
cp "$prefix/qt/plugins/platforms/qwindows.dll" "$dossier/platforms/"
for dll in libstdc++-6.dll libgcc_s_dw2-1.dll libwinpthread-1.dll; do
    cp "$(i686-w64-mingw32-g++-posix -print-file-name=$dll)" "$dossier/"
done
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\n' > "$dossier/qt.conf"
export WINEPREFIX=$travail/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
wineboot -i > /dev/null 2>&1
# Windows inside a Wine desktop rather than as X windows: without a window manager, Wine waits 2 s at the
# end of every program for the X server to confirm its window's withdrawal.
wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f > /dev/null 2>&1
wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f > /dev/null 2>&1
wineserver -w
# One Wine server for all the runs, so that each start is the program's and not the server's.
wineserver -p
trap 'wineserver -k 2> /dev/null || true; [ -n "${GARDER:-}" ] || rm -rf "$travail"' EXIT
# charges EXE: the DLLs that Wine loads for it.
charges() {
    WINEDEBUG=+loaddll wine "$@" > "$travail/charges.log" 2>&1
    grep -c 'Loaded' "$travail/charges.log" || true
}
# The services that the first program of the prefix starts, before any measure.
wine "$dossier/qt.exe" > "$travail/sortie.log" 2>&1 || { cat "$travail/sortie.log" >&2; exit 1; }
for essai in qt proj; do
    BIBLIOTHEQUES=$(charges "$dossier/$essai.exe")
    mesurer "$essai.exe" wine "$dossier/$essai.exe"
done
ls -l "$dossier/qt.exe" "$dossier/proj.exe" | awk '{ printf "%-10s %9d bytes\n", $NF, $5 }' | sed "s|$dossier/||"
# The real program, up to its first window (it does not quit by itself): the DLLs it loads by then.
mkdir -p "$travail/calculatrice"
cp -r "$dossier"/. "$travail/calculatrice/"
cp "$build/src/ui/calculatrice.exe" "$travail/calculatrice/"
(cd "$travail/calculatrice" && WINEDEBUG=+loaddll timeout 15 wine calculatrice.exe > "$travail/calculatrice.log" 2>&1 || true)
echo "calculatrice.exe in its first 15 s (main window and country dialog): $(grep -c 'Loaded' "$travail/calculatrice.log" || true) DLLs loaded"
i686-w64-mingw32-objdump -p "$build/src/ui/calculatrice.exe" | sed -n 's/^\s*DLL Name: //p' | sort | tr '\n' ' '
echo "(imported by calculatrice.exe)"
