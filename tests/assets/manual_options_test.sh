#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# The manual page of filorda-cli describes exactly the options that its --help gives, each with
# the same value: --help is made from the program's table of options, so a new option that the
# page leaves out, or an old one it still describes, fails here.
#   manual_options_test.sh FILORDA_CLI MANUAL_PAGE
set -o pipefail
cli=$1 page=$2

# "--name VALUE" or "--name", one a line, sorted.
from_help() {
  "$cli" --help | sed -n 's/^  \(--[a-z-]*\)\( [A-Z][A-Z]*\)\{0,1\}  .*/\1\2/p' | LC_ALL=C sort
}

# The headings of the OPTIONS section: the line after each .TP, such as .BI \-\-zeros " N".
from_page() {
  awk '/^\.SH /{in_options = ($2 == "OPTIONS")} in_options && after_tp {print} {after_tp = /^\.TP/}' \
    "$page" | sed -e 's/\\-/-/g' -e 's/^\.BI* //' -e 's/ "\(.*\)"$/\1/' -e 's/ *$//' | LC_ALL=C sort
}

help=$(from_help) || exit 1
manual=$(from_page) || exit 1
if [ -z "$help" ]; then
  echo "FAIL: no option read from $cli --help"
  exit 1
fi
if [ "$help" != "$manual" ]; then
  echo "FAIL: the manual page and --help name different options"
  diff <(echo "$help") <(echo "$manual") | sed 's/^</  --help only:/; s/^>/  the page only:/' | grep only
  exit 1
fi
echo "the manual page describes the $(echo "$help" | wc -l) options of --help"
