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

# The installer's demo country comes from the Linux build's country builder.
demo=$racine/build/demo
if [ ! -f "$demo/LUX.ctp" ]; then
    bash scripts/build.sh > /dev/null
    bash scripts/creer_demo.sh build "$demo"
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$racine/cmake/mingw-i686.cmake" -DCALCULATRICE_WINDOWS_PREFIX="$prefix" \
      -DCMAKE_PREFIX_PATH="$prefix/qt;$prefix" \
      -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
      -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
      -DCALCULATRICE_BENCHMARKS=OFF -DCALCULATRICE_CREER_PAYS=ON -DCALCULATRICE_DEMO="$demo" \
      > "$build/configure.log" || { cat "$build/configure.log"; exit 1; }

# The build's Wine prefix exists before the build, whose test discovery runs the test programs. Its menu
# builder is off: the tests' programs put nothing in the user's menus.
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i > /dev/null 2>&1
    wineserver -w
fi
# Wine's interface font, Tahoma (fonts-wine), in the prefix's Fonts folder as on Windows: Qt lists only the
# fonts found there and would otherwise draw every window, and measure every text, in a serif fallback.
for police in tahoma.ttf tahomabd.ttf; do
    [ -f "$WINEPREFIX/drive_c/windows/Fonts/$police" ] ||
        cp "/usr/share/wine/fonts/$police" "$WINEPREFIX/drive_c/windows/Fonts/"
done
nice cmake --build "$build" --parallel "$jobs"

if [ "${SANS_TESTS:-}" != "1" ]; then
    # A Wine server that stays up for the whole run: one started by a test program would inherit ctest's pipes,
    # and ctest would wait for it after that program's end. At most 8 test programs at once under Wine. Now
    # and then a test program that has passed hangs or crashes in Wine at its exit: a case that fails is run
    # once more, so that only a case that fails twice fails the run.
    wineserver -p
    trap 'wineserver -k 2> /dev/null || true' EXIT
    essais=$(( jobs < 8 ? jobs : 8 ))
    # On the same display, a first Windows program with a window system, started alone, brings the Wine
    # server and its desktop up and reads the fonts, so that the first test programs, started together
    # right after, find them ready rather than race for them (one of them could then hang at its exit).
    xvfb-run -a bash -c '"$1/wine.sh" "$1/tests/interaction/test_interaction.exe" \
            --gtest_filter=Rapport.PointFinalAjouteApresUnCaractereQuiSuitLePoint > /dev/null &&
        exec ctest --test-dir "$1" --output-on-failure --parallel "$2" --repeat until-pass:2' - "$build" "$essais"
    wineserver -k 2> /dev/null || true
    trap - EXIT
fi

# The installer's files, staged by the build's install rules, with the lists of them for the installer.
paquet=$build/paquet
rm -rf "$paquet"
cmake --install "$build" --prefix "$paquet" > "$build/installation.log" || { cat "$build/installation.log"; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
installateur=$build/CalculatriceAltitude-$version-win32.exe
makensis -V2 -DPAQUET="$paquet" -DSORTIE="$installateur" packaging/windows/installateur.nsi \
    > "$build/makensis.log" || { cat "$build/makensis.log"; exit 1; }
if [ "${SANS_TESTS:-}" != "1" ]; then
    bash scripts/windows-installation.sh "$installateur" >&2
fi
echo "$installateur"
