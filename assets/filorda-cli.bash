# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# bash completion for filorda-cli: its options, the values of --zeros, the log of --undo, and
# directories.

_filorda_cli() {
  local cur prev words cword split
  _init_completion -s || return

  case $prev in
    --zeros)
      mapfile -t COMPREPLY < <(compgen -W '0 1 2 3' -- "$cur")
      return
      ;;
    # The work log to undo: any file.
    --undo)
      _filedir
      return
      ;;
    # Free text: nothing sensible to offer.
    --prefix | --only-ext)
      return
      ;;
  esac
  # An unknown option glued to a value with "=": no guess either.
  $split && return

  # After "--" every word is the directory, even one starting with a dash.
  local i
  for ((i = 1; i < cword; i++)); do
    if [[ ${words[i]} == -- ]]; then
      _filedir -d
      return
    fi
  done

  if [[ $cur == -* ]]; then
    mapfile -t COMPREPLY < <(compgen -W '--prefix --zeros --only-ext --dry-run --null --undo
      --help --version' -- "$cur")
    return
  fi
  _filedir -d
} &&
  complete -F _filorda_cli filorda-cli
