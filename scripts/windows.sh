#!/usr/bin/env bash
# The Windows command: the cross toolchain (built once, then cached), the 32-bit Windows build, its tests
# under Wine, the installer, whose path it prints last, and the installer's check in fresh Wine prefixes.
# SANS_TESTS=1 skips the tests and the check.
set -euo pipefail
cd "$(dirname "$0")/.."
racine=$PWD
jobs=${JOBS:-$(nproc)}
build=$racine/${BUILD_DIR:-build-windows}

prefix=$(bash scripts/windows-toolchain.sh | tail -1)
mkdir -p "$build"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/mingw-i686.cmake" -DCALCULATRICE_WINDOWS_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DCALCULATRICE_BENCHMARKS=OFF -DCALCULATRICE_CREER_PAYS=OFF \
      > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }

# The build's Wine prefix exists before the build, whose test discovery runs the test programs.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i > /dev/null 2>&1
    wineserver -w
fi
nice cmake --build "$build" --parallel "$jobs"

if [ "${SANS_TESTS:-}" != "1" ]; then
    # On the same display, a first Windows program started alone brings the Wine server up, so that the
    # first test programs, started together right after, find it running rather than race to start it.
    xvfb-run -a bash -c '"$1/wine.sh" "$1/tests/runtime/tests_runtime.exe" --gtest_list_tests > /dev/null &&
        exec ctest --test-dir "$1" --output-on-failure --parallel "$2"' - "$build" "$jobs"
fi

# The demo country comes from the Linux build's country builder.
demo=$racine/build/demo
if [ ! -f "$demo/LUX.ctp" ]; then
    bash scripts/build.sh > /dev/null
    bash scripts/creer_demo.sh build "$demo"
fi

# The installer's files: the program with the Qt DLLs and plugins it needs, and the conversion library with
# its data and the compiler's runtime DLLs.
paquet=$build/paquet
rm -rf "$paquet"
programme=$paquet/programme
kartoza=$paquet/kartoza
mkdir -p "$programme/platforms" "$programme/styles" "$programme/translations" "$programme/demo" "$kartoza"
runtime=(
    "$(i686-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)"
    "$(i686-w64-mingw32-g++-posix -print-file-name=libgcc_s_dw2-1.dll)"
    "$(i686-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)"
)
cp "$build/src/ui/calculatrice.exe" packaging/windows/calculatrice.ico "$programme/"
cp "$prefix"/qt/bin/Qt6{Core,Gui,Widgets}.dll "${runtime[@]}" "$programme/"
cp "$prefix/qt/plugins/platforms/qwindows.dll" "$programme/platforms/"
cp "$prefix/qt/plugins/styles/qwindowsvistastyle.dll" "$programme/styles/"
cp /usr/share/qt6/translations/qtbase_fr.qm "$programme/translations/"
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n' > "$programme/qt.conf"
cp "$demo"/LUX.ctp "$programme/demo/"
(cd "$demo" && find . -name '*.dem' -exec cp --parents {} "$programme/demo/" \;)
cp data/demo/grottes.txt "$programme/demo/"
cp "$build/converter/KartozaApi.dll" converter/kartoza.txt "$kartoza/"
cp "$build"/converter/{proj.db,ntf_r93.gsb} "$kartoza/"
cp /usr/share/proj/egm96_15.gtx "$kartoza/"  # the geoid grid of the cave list's GPS-height diagnosis
cp "${runtime[@]}" "$kartoza/"
# Symbols are of no use to the user and make up most of the size.
find "$paquet" \( -name '*.dll' -o -name '*.exe' \) -exec i686-w64-mingw32-strip --strip-unneeded {} +

# The lists of files for the installer and the uninstaller, so that it removes exactly what it installed.
liste() {  # liste MACRO_INSTALL MACRO_REMOVE FOLDER DESTINATION
    local dossier=$3 destination=$4 d f
    echo "!macro $1"
    while IFS= read -r d; do
        echo "    SetOutPath \"$destination${d:+\\${d//\//\\}}\""
        find "$dossier/$d" -maxdepth 1 -type f -printf '%f\n' | sort | while IFS= read -r f; do
            echo "    File \"$dossier/$d/$f\""
        done
    done < <(cd "$dossier" && find . -type d -printf '%P\n' | sort)
    echo "!macroend"
    echo "!macro $2"
    (cd "$dossier" && find . -type f -printf '%P\n' | sort) | while IFS= read -r f; do
        echo "    Delete \"$destination\\${f//\//\\}\""
    done
    (cd "$dossier" && find . -mindepth 1 -type d -printf '%P\n' | sort -r) | while IFS= read -r d; do
        echo "    RMDir \"$destination\\${d//\//\\}\""
    done
    echo "!macroend"
}
{
    liste InstallerProgramme DesinstallerProgramme "$programme" '$INSTDIR'
    liste InstallerKartoza DesinstallerKartoza "$kartoza" '${DOSSIER_KARTOZA}'
} > "$paquet/fichiers.nsh"

version=$(sed -n 's/^project([^)]*VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
installateur=$build/CalculatriceAltitude-$version-win32.exe
makensis -V2 -DVERSION="$version" -DPAQUET="$paquet" -DFICHIERS="$paquet/fichiers.nsh" \
         -DTAILLE_DLL="$(stat -c %s "$kartoza/KartozaApi.dll")" -DSORTIE="$installateur" \
         packaging/windows/installateur.nsi > "$build/makensis.log" || { cat "$build/makensis.log"; exit 1; }
if [ "${SANS_TESTS:-}" != "1" ]; then
    bash scripts/windows-installation.sh "$installateur" >&2
fi
echo "$installateur"
