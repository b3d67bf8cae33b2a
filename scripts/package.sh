#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from debian/ (dh, CMake, no tests) with dpkg-buildpackage,
# unsigned, binary only, then checks it with lintian when lintian is installed: an error or a
# warning fails the script. Installs what is missing from Debian's packages first (as root).
#   scripts/package.sh           the package in build/package/, its path on stdout
#   scripts/package.sh --twice   builds it a second time from a copy at another path and
#                                fails unless both .deb files are byte-identical
# dpkg-buildpackage writes beside the source folder, so it builds in a copy of the source
# (the tracked and the new, not ignored files) under build/package/: the tree stays clean.
# Every file's time in the package is at most the time of debian/changelog's last entry
# (SOURCE_DATE_EPOCH), so that entry's time must lie in the past when the package is built.
# Install the package with: apt install ./build/package/vfdconfig_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."

twice=
case "${1:-}" in
  "") ;;
  --twice) twice=1 ;;
  -h|--help) sed -n '2,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
  *) echo "package: unknown option $1 (--twice, --help)" >&2; exit 2 ;;
esac

scripts/setup.sh
out="$PWD/build/package"

# The source as a clean clone would have it, in folder $1 (emptied first).
copy_source() {
  rm -rf "$1"
  mkdir -p "$1"
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # Tracked files deleted in the working tree are left out.
    git ls-files -z --cached --others --exclude-standard |
      while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
      tar --null -T - -cf - | tar -xf - -C "$1"
  else
    tar --exclude=./build -cf - . | tar -xf - -C "$1"
  fi
}

# The package built in folder $1 from the copy in $out/source: the .deb and its companions
# land in $1. (Both builds of --twice start from the one copy, whatever changes meanwhile.)
build_in() {
  rm -rf "$1/src"
  mkdir -p "$1"
  cp -a "$out/source" "$1/src"
  (cd "$1/src" && dpkg-buildpackage -b -us -uc >"$1/build.log" 2>&1) || {
    tail -n 40 "$1/build.log" >&2
    echo "package: dpkg-buildpackage failed; the whole log is $1/build.log" >&2
    exit 1
  }
  rm -rf "$1/src"
}

# The compiler through ccache when it is installed: a second build costs little. dh gives the
# build a HOME of its own, so ccache is told the cache and settings it has under the user's.
if [ -d /usr/lib/ccache ]; then
  export PATH="/usr/lib/ccache:$PATH" CCACHE_DIR="$(ccache -k cache_dir)"
  export CCACHE_BASEDIR="$(ccache -k base_dir)"
  [ "$(ccache -k hash_dir)" = true ] || export CCACHE_NOHASHDIR=1
fi

rm -rf "$out"
copy_source "$out/source"
build_in "$out"
deb=$(ls "$out"/vfdconfig_*.deb)

if command -v lintian >/dev/null; then
  echo "package: lintian $(basename "$deb")" >&2
  lintian -I --fail-on error,warning "$deb" >&2 ||
    { echo "package: lintian reports an error or a warning (above)" >&2; exit 1; }
fi

if [ -n "$twice" ]; then
  again="$out/again"
  build_in "$again"
  for first in "$out"/*.deb; do
    second="$again/$(basename "$first")"
    if ! cmp "$first" "$second"; then
      echo "package: a second build differs; the file lists:" >&2
      diff <(dpkg-deb -c "$first") <(dpkg-deb -c "$second") >&2 || true
      exit 1
    fi
  done
  echo "package: a second build at another path is byte-identical" \
       "($(cd "$out" && echo *.deb))" >&2
  rm -rf "$again"
fi
rm -rf "$out/source"
echo "$deb"
