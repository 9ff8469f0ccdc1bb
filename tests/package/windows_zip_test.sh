#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Makes the zip that a Windows user unpacks, from this build folder, and looks inside: one folder
# with filorda-cli.exe, which runs once stripped, and its licence and manual page as plain text
# in CR LF lines.
#   windows_zip_test.sh CPACK CPACK_CONFIG OUTPUT_FOLDER WINE_RUN VERSION
set -euo pipefail

cpack=$1 config=$2 out=$3 wine_run=$4 version=$5

rm -rf "$out"
mkdir -p "$out/unpacked"
if ! "$cpack" -G ZIP --config "$config" -B "$out" >"$out/cpack.log" 2>&1; then
  cat "$out/cpack.log"
  exit 1
fi
zips=("$out"/*.zip)
[ ${#zips[@]} -eq 1 ] || { echo "FAIL: cpack made ${#zips[@]} zips, not one"; exit 1; }
echo "zip: ${zips[0]}"
(cd "$out/unpacked" && cmake -E tar xf "${zips[0]}")

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

top=filorda-cli-$version-windows-x86_64
contents=$(cd "$out/unpacked" && find . -mindepth 1 | LC_ALL=C sort)
expected=$(printf '%s\n' "./$top" "./$top/COPYING.txt" "./$top/filorda-cli.exe" \
  "./$top/filorda-cli.txt")
[ "$contents" = "$expected" ] || fail "the zip holds"$'\n'"$contents"$'\n'"not"$'\n'"$expected"

folder=$out/unpacked/$top
printed=$("$wine_run" "$folder/filorda-cli.exe" --version | tr -d '\r') ||
  fail "filorda-cli.exe --version failed"
[ "$printed" = "filorda-cli $version" ] || fail "filorda-cli.exe --version says '$printed'"

# Plain text: UTF-8, no escape or backspace left of the terminal's bold and underline, and every
# line ended with CR LF.
text_checks() {
  local file=$folder/$1 heading=$2
  [ -f "$file" ] || return
  iconv -f UTF-8 -t UTF-8 "$file" >/dev/null 2>&1 || fail "$1 is not UTF-8"
  if LC_ALL=C grep -q $'[\x08\x1b]' "$file"; then fail "$1 holds escapes or backspaces"; fi
  if LC_ALL=C grep -qv $'\r$' "$file"; then fail "$1 has lines without CR LF"; fi
  grep -q "$heading" "$file" || fail "$1 does not hold '$heading'"
}
text_checks COPYING.txt "GNU GENERAL PUBLIC LICENSE"
text_checks filorda-cli.txt "filorda-cli.exe"
text_checks filorda-cli.txt "WINDOWS"

[ "$failed" -eq 0 ] && echo "the zip holds filorda-cli.exe, its licence and its manual as text"
exit "$failed"
