#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package of this build folder and lets Debian's own checker judge it: any error
# or warning fails, the info and pedantic tags are shown. Then the two things lintian does not
# look at: the completion sits where bash-completion finds it, and the changelog's latest entry is
# this version.
#   lintian_test.sh CPACK CPACK_CONFIG OUTPUT_FOLDER
set -euo pipefail

cpack=$1 config=$2 out=$3

for tool in lintian dpkg-deb dpkg-shlibdeps dpkg-parsechangelog; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIPPED: $tool is not installed, the package is not checked: apt-get install lintian dpkg-dev"
    exit 77
  fi
done

rm -rf "$out"
mkdir -p "$out"
if ! "$cpack" -G DEB --config "$config" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
packages=("$out"/*.deb)
[ ${#packages[@]} -eq 1 ] || { echo "FAIL: cpack made ${#packages[@]} packages, not one"; exit 1; }
package=${packages[0]}
echo "package: $package"

failed=0
lintian --info --pedantic --fail-on error,warning "$package" || failed=1

completion=./usr/share/bash-completion/completions/filorda-cli
if ! dpkg-deb --contents "$package" | awk '{ print $NF }' | grep -qxF "$completion"; then
  echo "FAIL: the package has no $completion"
  failed=1
fi

unpacked=$out/unpacked
dpkg-deb --extract "$package" "$unpacked"
version=$(dpkg-deb --field "$package" Version)
changelog=$out/changelog
gzip -dc "$unpacked/usr/share/doc/filorda/changelog.gz" >"$changelog"
changelog_version=$(dpkg-parsechangelog --file "$changelog" --show-field Version)
if [ "$changelog_version" != "$version" ]; then
  echo "FAIL: the package is version $version, its changelog's latest entry $changelog_version"
  failed=1
fi

[ "$failed" -eq 0 ] && echo "lintian: no error, no warning"
exit "$failed"
