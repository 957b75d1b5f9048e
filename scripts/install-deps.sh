#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the tools need, and the ones named as arguments,
# only when some are missing.
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-translations-l10n libgl-dev
          libproj-dev proj-bin proj-data
          libgdal-dev gdal-bin
          libgtest-dev libgmock-dev libbenchmark-dev
          xvfb xauth
          clang-14 libclang-rt-14-dev
          valgrind
          dpkg-dev file librsvg2-bin lintian desktop-file-utils appstream xdotool xclip)
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
