#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# filorda-cli.exe from outside, as a user runs it, under wine:
#   cli_under_wine_test.sh windows WINE-RUN FILORDA-CLI.EXE HOLD-BATCH-LOCK.EXE
#     what only Windows does: devices refused, wide arguments, UTF-8 and binary output, CR LF
#     logs undone, and the lock of a batch that another process holds;
#   cli_under_wine_test.sh same-as-linux WINE-RUN FILORDA-CLI.EXE LINUX-FILORDA-CLI
#     both programs on two copies of each directory of a table: the same log, the same exit
#     status and the same files under the same names afterwards.
set -uo pipefail
mode=$1 wine_run=$2 exe=$3
holder='' linux_cli=''
case $mode in
  windows) holder=$4 ;;
  same-as-linux) linux_cli=$4 ;;
esac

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

  undo_checks
  lock_checks
}

# A run's log kept in a file, plain (in CR LF lines, as Windows writes text) or in records, then
# undone from that file, named by its wide name: every file is back under its name.
undo_checks() {
  local format
  for format in plain null; do
    local options=() log=$work/undo-été-$format.log
    [ "$format" = plain ] || options=(--null)
    rm -rf "$work/undo"
    make_dir "$work/undo" IMG_0003.JPG IMG_0001.JPG "été.txt" "фото 10.jpg" "фото 2.jpg"
    local before
    before=$(listing "$work/undo")
    run_exe "$work/undo" "${options[@]}" --prefix DATA .
    cp "$work/out" "$log"
    [ "$status" -eq 0 ] || fail "undo, $format: the run's exit status $status: $(cat "$work/err")"
    if [ "$format" = plain ] && ! grep -q $'\r$' "$log"; then
      fail "undo, plain: the log is not in CR LF lines: $(od -c "$log" | head -3)"
    fi
    run_exe "$work/undo" "${options[@]}" --undo "../undo-été-$format.log" .
    [ "$status" -eq 0 ] || fail "undo, $format: exit status $status: $(cat "$work/err")"
    [ "$(listing "$work/undo")" = "$before" ] ||
      fail "undo, $format: the files are not back:"$'\n'"$(diff <(echo "$before") <(listing "$work/undo"))"
  done
}

# Another process holds the batch's lock on a directory, as a batch that has not yet written its
# journal does: a batch and a dry run there are refused, and nothing is renamed. Killed, the
# holder leaves nothing behind, and the next batch runs.
lock_checks() {
  make_dir "$work/held" b.txt a.txt
  local before
  before=$(listing "$work/held")
  mkfifo "$work/holder-in"
  (cd "$work/held" && exec "$wine_run" "$holder" . <"$work/holder-in" >"$work/holder-out" 2>&1) &
  local holder_pid=$!
  exec 8>"$work/holder-in"
  local waited=0
  until grep -q held "$work/holder-out" || [ "$waited" -ge 120 ]; do
    sleep 0.5
    waited=$((waited + 1))
  done
  if ! grep -q held "$work/holder-out"; then
    fail "the lock: the holder did not take it: $(cat "$work/holder-out")"
  else
    local options
    for options in "" --dry-run; do
      # shellcheck disable=SC2086
      run_exe "$work/held" $options .
      [ "$status" -eq 6 ] || fail "the lock ${options:-batch}: exit status $status, not 6"
      grep -q "Un autre lot est en cours dans ce répertoire" "$work/err" ||
        fail "the lock ${options:-batch}: $(cat "$work/err")"
      [ -z "$(cat "$work/out")" ] || fail "the lock ${options:-batch}: a log: $(cat "$work/out")"
    done
    [ "$(listing "$work/held")" = "$before" ] || fail "the lock: files changed: $(ls "$work/held")"
  fi
  # Its standard input stays open: only the kill ends it.
  kill -KILL "$holder_pid" 2>/dev/null
  wait "$holder_pid" 2>/dev/null
  run_exe "$work/held" .
  [ "$status" -eq 0 ] || fail "the lock of a killed holder stays: exit status $status"
  [ "$(listing "$work/held")" = "$(printf 'DATA1.txt\ta.txt\nDATA2.txt\tb.txt')" ] ||
    fail "after the holder: $(listing "$work/held")"
  exec 8>&-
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
