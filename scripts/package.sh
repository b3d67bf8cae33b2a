#!/usr/bin/env bash
# Builds the Debian package: an optimised build without tests in build/package, then
# cpack. Installs what is missing from Debian's packages first (as root). Prints the
# package's path; install it with: apt install ./build/package/vfdconfig_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/package
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVFD_WITH_TESTS=OFF >/dev/null
cmake --build "$build" --target vfdconfig vfdsim vfd_res
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
ls "$PWD/$build"/*.deb
