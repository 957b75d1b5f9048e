#!/usr/bin/env bash
# The run command: installs what is missing, builds, installs the conversion library into the build's own
# folder, makes the demo country the first time, and starts the program in the demo's folder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
cmake --install build --component convertisseur > /dev/null
demo="$PWD/build/demo"
if [ ! -f "$demo/LUX.ctp" ]; then
    bash scripts/creer_demo.sh build "$demo"
fi
cp data/demo/grottes.txt "$demo/grottes.txt"
cp data/demo/registre.csv "$demo/registre.csv"
cd "$demo"
exec "$OLDPWD/build/src/ui/calculatrice"
