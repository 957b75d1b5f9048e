#!/usr/bin/env bash
# Builds the Debian package calculatrice-altitude_<version>_amd64.deb into the build folder build-paquet/
# (PAQUET_BUILD_DIR to change it): installation under /usr, the conversion library in the package's private library
# folder (/usr/lib/x86_64-linux-gnu/calculatrice-altitude), Debian's hardening flags, the demo country made by
# this build's country builder.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${PAQUET_BUILD_DIR:-build-paquet}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
drapeaux() { dpkg-buildflags --get "$1"; }
# Given on the command line, so that they hold in an existing build folder too; CMake reads no CPPFLAGS,
# so the preprocessor's (_FORTIFY_SOURCE) go with the compiler's.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
      -DKARTOZA_DIR="/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/calculatrice-altitude" \
      -DCALCULATRICE_PAQUET=ON \
      -DCMAKE_C_FLAGS="$(drapeaux CPPFLAGS) $(drapeaux CFLAGS)" \
      -DCMAKE_CXX_FLAGS="$(drapeaux CPPFLAGS) $(drapeaux CXXFLAGS)" \
      -DCMAKE_EXE_LINKER_FLAGS="$(drapeaux LDFLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(drapeaux LDFLAGS)" \
      -DCMAKE_MODULE_LINKER_FLAGS="$(drapeaux LDFLAGS)" \
      -DCALCULATRICE_TESTS=OFF -DCALCULATRICE_BENCHMARKS=OFF "$@"
cmake --build "$build" --parallel "${JOBS:-$(nproc)}"
(cd "$build" && cpack -G DEB)
ls "$build"/calculatrice-altitude_*.deb
