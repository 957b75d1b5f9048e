#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/ with the real windows on a virtual X display under a small
# window manager (openbox), so that frames and captions show. Builds the project and the demo country first.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh openbox qt6-qpa-plugins
build=${BUILD_DIR:-build}
BUILD_DIR="$build" bash scripts/build.sh > /dev/null
bash scripts/creer_demo.sh "$build" "$build/demo" > /dev/null
xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    openbox > /dev/null 2>&1 &
    sleep 1
    QT_QPA_PLATFORM=xcb "$1/tools/captures/captures" docs/screenshots "$1/demo/LUX.ctp" data/demo/grottes.txt
    kill %1' _ "$build"
