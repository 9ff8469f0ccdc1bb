#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The bash completion of filorda-cli, called as bash calls it: COMP_WORDS and COMP_CWORD split as
# bash splits a command line, in a directory holding folders and a file. The options, which of
# them take a value, and the zeros one may choose are the program's own, read from its --help.
#   completion_test.sh COMPLETION_FILE FILORDA_CLI
set -o pipefail

completion_file=$1 cli=$2
help=$("$cli" --help) || exit 1
bash_completion=${BASH_COMPLETION_SCRIPT:-/usr/share/bash-completion/bash_completion}
if [ ! -r "$bash_completion" ]; then
  echo "SKIPPED: bash-completion is not installed ($bash_completion is missing): apt-get install bash-completion"
  exit 77
fi
# shellcheck source=/dev/null
source "$bash_completion"
# shellcheck source=/dev/null
source "$completion_file"

fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
mkdir "$fixture/photos" "$fixture/my photos" "$fixture/-odd"
touch "$fixture/photo.jpg" "$fixture/plan.txt"
cd "$fixture" || exit 1

failures=0

# Completes LINE with the cursor at its end and prints the candidates one a line, sorted. Bash
# makes "=" a word of its own, and an empty word when the line ends with a blank.
complete_line() {
  local line=$1
  local -a words
  read -ra words <<<"${line//=/ = }"
  [[ $line == *[[:blank:]] ]] && words+=("")
  COMP_LINE=$line COMP_POINT=${#line} COMP_WORDS=("${words[@]}") COMP_CWORD=$((${#words[@]} - 1))
  COMPREPLY=()
  _filorda_cli filorda-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
  [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

# expect LINE CANDIDATES...: the candidates are exactly these.
expect() {
  local line=$1
  shift
  local wanted got
  wanted=$([ $# -eq 0 ] || printf '%s\n' "$@" | LC_ALL=C sort)
  got=$(complete_line "$line")
  if [ "$got" != "$wanted" ]; then
    echo "FAIL: '$line'"
    echo "  expected: $(echo "$wanted" | paste -sd '|')"
    echo "  got:      $(echo "$got" | paste -sd '|')"
    failures=$((failures + 1))
  fi
}

mapfile -t all_options < <(sed -n 's/^  \(--[a-z-]*\).*/\1/p' <<<"$help")
mapfile -t value_options < <(sed -n 's/^  \(--[a-z-]*\) [A-Z][A-Z]*  .*/\1/p' <<<"$help")
read -r fewest most < <(sed -n 's/.*visible zeros, \([0-9]\) to \([0-9]\):.*/\1 \2/p' <<<"$help")
mapfile -t zeros < <(seq "$fewest" "$most")
folders=(-odd "my photos" photos)
[ ${#all_options[@]} -gt 0 ] && [ ${#value_options[@]} -gt 0 ] && [ ${#zeros[@]} -gt 0 ] || {
  echo "FAIL: no options, values or zeros read from $cli --help"
  exit 1
}

# An option that takes a value is known to: what follows it is never offered as the directory.
for option in "${value_options[@]}"; do
  if [ "$(complete_line "filorda-cli $option ")" = "$(printf '%s\n' "${folders[@]}" | LC_ALL=C sort)" ]; then
    echo "FAIL: '$option ' offers the directories, as if $option took no value"
    failures=$((failures + 1))
  fi
done

# Options.
expect 'filorda-cli -' "${all_options[@]}"
expect 'filorda-cli --ze' --zeros
expect 'filorda-cli --d' --dry-run
expect 'filorda-cli --n' --null
expect 'filorda-cli --zeros 1 --pre' --prefix
# The values of --zeros, after a blank or an equals sign.
expect 'filorda-cli --zeros ' "${zeros[@]}"
expect 'filorda-cli --zeros=' "${zeros[@]}"
expect 'filorda-cli --zeros=2' 2
expect 'filorda-cli --dry-run --zeros ' "${zeros[@]}"
# A prefix and an extension are free text: neither folders nor files are offered.
expect 'filorda-cli --prefix '
expect 'filorda-cli --only-ext '
expect 'filorda-cli --only-ext='
# An option that takes no value, given one anyway: nothing to offer.
expect 'filorda-cli --dry-run='
# The log of --undo: any file, after a blank or an equals sign; then the directory.
expect 'filorda-cli --un' --undo
expect 'filorda-cli --undo ' "${folders[@]}" photo.jpg plan.txt
expect 'filorda-cli --undo pl' plan.txt
expect 'filorda-cli --undo=pl' plan.txt
expect 'filorda-cli --undo plan.txt ' "${folders[@]}"
# The directory: folders only, never files.
expect 'filorda-cli ' "${folders[@]}"
expect 'filorda-cli ph' photos
expect 'filorda-cli p' photos
expect 'filorda-cli --prefix IMG_ --zeros 2 my' "my photos"
expect 'filorda-cli --only-ext jpg ' "${folders[@]}"
# After "--", a word starting with a dash is a folder too.
expect 'filorda-cli -- -' -odd
expect 'filorda-cli --dry-run -- ' "${folders[@]}"

if [ "$failures" -ne 0 ]; then
  echo "$failures completion case(s) failed"
  exit 1
fi
echo "every completion case passed"
