#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# filorda-cli.exe from outside, as a user runs it, under wine:
#   cli_under_wine_test.sh windows WINE-RUN FILORDA-CLI.EXE
#     what only Windows does: devices refused, wide arguments, UTF-8 and binary output;
#   cli_under_wine_test.sh same-as-linux WINE-RUN FILORDA-CLI.EXE LINUX-FILORDA-CLI
#     both programs on two copies of each directory of a table: the same log, the same exit
#     status and the same files under the same names afterwards.
set -uo pipefail
mode=$1 wine_run=$2 exe=$3 linux_cli=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Runs filorda-cli.exe in directory $1 with the other arguments; its standard output goes to
# $work/out, its standard error to $work/err, and its exit status to $status.
run_exe() {
  local dir=$1
  shift
  (cd "$dir" && "$wine_run" "$exe" "$@" >"$work/out" 2>"$work/err")
  status=$?
}

# Every entry of a directory as "name<TAB>content", sorted by bytes.
listing() {
  (cd "$1" && LC_ALL=C find . -mindepth 1 -maxdepth 1 -printf '%P\n' | LC_ALL=C sort |
    while IFS= read -r name; do printf '%s\t%s\n' "$name" "$(cat -- "$name")"; done)
}

# Makes directory $1 with files named by the other arguments, each holding its own name.
make_dir() {
  local dir=$1
  shift
  mkdir -p "$dir"
  for name in "$@"; do printf '%s' "$name" >"$dir/$name"; done
}

windows_checks() {
  # A prefix that makes devices of the first nine names: those lines fail, with their reason, and
  # the tenth is renamed; no file is lost.
  make_dir "$work/com" scan1.txt scan2.txt scan3.txt scan4.txt scan5.txt scan6.txt scan7.txt \
    scan8.txt scan9.txt scan10.txt
  run_exe "$work/com" --prefix COM .
  [ "$status" -eq 1 ] || fail "devices: exit status $status, not 1"
  [ "$(grep -c 'Nom de fichier incorrect' "$work/out")" -eq 9 ] ||
    fail "devices: nine lines should give the reason: $(cat "$work/out")"
  grep -q '^scan10.txt ==> COM10.txt' "$work/out" || fail "devices: COM10.txt is no device"
  [ "$(ls "$work/com" | wc -l)" -eq 10 ] || fail "devices: a file went: $(ls "$work/com")"

  # Wide arguments and UTF-8 output: a Cyrillic prefix gives Cyrillic names, and the log shows
  # them as UTF-8.
  make_dir "$work/wide" "été.txt" "b.txt"
  run_exe "$work/wide" --prefix "фото_" --zeros 1 .
  [ "$status" -eq 0 ] || fail "wide arguments: exit status $status: $(cat "$work/err")"
  [ -e "$work/wide/фото_01.txt" ] && [ -e "$work/wide/фото_02.txt" ] ||
    fail "wide arguments: $(ls "$work/wide")"
  grep -q "été.txt ==> фото_02.txt" "$work/out" || fail "UTF-8 output: $(cat "$work/out")"

  # --null gives the names' bytes and NUL ends, no line end rewritten: the first record starts
  # with the first name, and no carriage return comes in.
  make_dir "$work/null" "b.txt" "a.txt"
  run_exe "$work/null" --null --dry-run .
  [ "$status" -eq 0 ] || fail "--null: exit status $status"
  if grep -q $'\r' "$work/out"; then fail "--null: a carriage return was written"; fi
  printf 'a.txt\0' >"$work/null-start"
  cmp -s -n 6 "$work/null-start" "$work/out" || fail "--null: $(od -c "$work/out" | head -3)"

  # A directory that is not there: told, and the usage error's status.
  run_exe "$work" nowhere
  [ "$status" -eq 2 ] || fail "a missing directory: exit status $status"
  grep -q "Fichier introuvable" "$work/err" || fail "a missing directory: $(cat "$work/err")"
}

# name of the row | options | the files
rows=(
  "camera files|--only-ext jpg --zeros 3 --prefix Vacances_|IMG_0009.JPG IMG_0010.JPG IMG_0100.JPG img_0011.jpg DSC_0001.JPG P1000001.JPG notes.txt"
  "a numbered series renumbered again|--prefix DATA|DATA10.txt DATA9.txt DATA2.txt x.txt DATA1.gif DATA11"
  "a series padded anew|--prefix IMG_ --zeros 2|IMG_1.png IMG_2.png IMG_10.png IMG_011.png"
  "letter case alone|--prefix DATA|data1.txt data2.txt Data3.txt"
  "letter case of the extension alone|--only-ext TXT --prefix a|a1.txt a2.Txt b.TXT"
  "accents|--prefix photo|école.txt Elan.txt été.txt zèbre.txt abc.txt ecole.txt"
  "Cyrillic|--prefix фото|Альбом.jpg фото\ 10.jpg фото\ 2.jpg ёлка.jpg Ель.jpg ЖУК.jpg"
  "a dry run|--dry-run --prefix new|c.txt b.txt a.txt"
)

same_as_linux() {
  for row in "${rows[@]}"; do
    IFS='|' read -r label options files <<<"$row"
    eval "names=($files)"
    rm -rf "$work/linux" "$work/wine"
    make_dir "$work/linux" "${names[@]}"
    make_dir "$work/wine" "${names[@]}"
    # shellcheck disable=SC2086
    (cd "$work/linux" && "$linux_cli" $options . >"$work/linux-out" 2>"$work/linux-err")
    local linux_status=$?
    # shellcheck disable=SC2086
    run_exe "$work/wine" $options .
    # Windows writes its text lines with CR LF.
    tr -d '\r' <"$work/out" >"$work/wine-out"
    [ "$status" -eq "$linux_status" ] ||
      fail "$label: exit status $status under wine, $linux_status on Linux"
    cmp -s "$work/linux-out" "$work/wine-out" ||
      fail "$label: the logs differ:"$'\n'"$(diff "$work/linux-out" "$work/wine-out")"
    [ "$(listing "$work/linux")" = "$(listing "$work/wine")" ] ||
      fail "$label: the files differ:"$'\n'"$(diff <(listing "$work/linux") <(listing "$work/wine"))"
  done
}

case $mode in
  windows) windows_checks ;;
  same-as-linux)
    if [ ! -x "$linux_cli" ]; then
      echo "SKIP: no Linux filorda-cli at $linux_cli to compare with (build the default preset first)"
      exit 77
    fi
    same_as_linux
    ;;
  *)
    echo "unknown mode $mode"
    exit 2
    ;;
esac
[ "$failures" -eq 0 ] || exit 1
echo "PASS"
