#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# Every file of the source tree states its copyright and licence, in a header or in .reuse/dep5,
# and every licence it names has its text in LICENSES/.
#   reuse_test.sh SOURCE_FOLDER
set -euo pipefail

source_dir=$1

if ! command -v reuse >/dev/null; then
  echo "SKIPPED: reuse is not installed, the licences are not checked: apt-get install reuse"
  exit 77
fi
# reuse asks git which files are the project's; elsewhere it would judge the build folders too.
if ! git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  echo "SKIPPED: $source_dir is not a git work tree, reuse cannot tell the sources from the rest"
  exit 77
fi
reuse --root "$source_dir" lint
