#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the build and the tests need from Debian's packages. Quick when all is there.
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev nlohmann-json3-dev
          qt6-base-dev
          # a second build of the same sources costs little
          ccache
          # the Debian package and its checks: dpkg-buildpackage and dh, lintian, the desktop
          # entry, AppStream metadata and manual-page checkers; the fleet example's playbook
          dpkg-dev debhelper lintian desktop-file-utils appstream man-db ansible-core
          # fuzzing proper (fuzz/CMakeLists.txt): clang and its libFuzzer and sanitizer runtimes
          clang libclang-rt-dev)

# One query for all: the installed ones are listed, the rest are missing.
installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
            awk '$NF == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "setup: these Debian packages are missing; run this script as root to install them" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
