#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs every test.
# One build serves all (the package test packages this very build), compiled through ccache
# when it is installed. Most tests wait on the line, on the protocol's pauses or on a child
# process, not on the processor: four run at once per processor (VFD_TEST_JOBS overrides),
# the slowest first (their COST, tests/CMakeLists.txt).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
build=build/asan
config=(-DCMAKE_BUILD_TYPE=Debug -DVFD_SANITIZE=ON)
if command -v ccache >/dev/null; then config+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -G Ninja "${config[@]}" >/dev/null
cmake --build "$build"
cd "$build"
ctest --output-on-failure -j "${VFD_TEST_JOBS:-$(($(nproc) * 4))}"
