#!/usr/bin/env bash

# SPDX-FileCopyrightText: 2026 The Filorda developers
#
# SPDX-License-Identifier: GPL-3.0-or-later

# How long filorda-cli takes to renumber a directory on each medium, beside tmpfs: a batch of
# FILES files (FAT_FILES on FAT, whose journal is written whole at every record), each one moving,
# through chains and a change of letter case. As root, with the tools of scripts/install-dependencies.
#   bench/media_times.sh build/filorda-cli [FILES] [FAT_FILES]
set -euo pipefail

cli=$(realpath "$1")
files=${2:-2000}
fat_files=${3:-300}
work=$(mktemp -d)
sshd_pid=""
cleanup() {
  for mounted in "$work"/m-*; do mountpoint -q "$mounted" 2>/dev/null && umount "$mounted"; done
  [ -n "${loop:-}" ] && losetup -d "$loop" 2>/dev/null
  [ -n "$sshd_pid" ] && kill "$sshd_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# Fills $1 with $2 files the batch moves: f1.txt ... and, for every third, DATA6.TXT, DATA9.TXT
# ..., which move on first and hold names the others take.
fill() {
  mkdir -p "$1"
  for ((i = 1; i <= $2; i++)); do
    if ((i % 3)); then echo "$i" >"$1/f$i.txt"; else echo "$i" >"$1/DATA$((i + 3)).TXT"; fi
  done
}

measure() {  # name directory count
  fill "$2/batch" "$3"
  sync
  local start end
  start=$(date +%s.%N)
  "$cli" "$2/batch" >/dev/null
  end=$(date +%s.%N)
  printf '%-34s %5d files  %7.2f s\n' "$1" "$3" "$(echo "$end - $start" | bc)"
}

mount_image() {  # directory mkfs mount...
  local dir=$1 make=$2
  shift 2
  mkdir -p "$dir"
  truncate -s 256M "$dir.img"
  $make "$dir.img" >/dev/null 2>&1
  "$@" "$dir.img" "$dir" >/dev/null
}

mkdir -p "$work/m-tmpfs" && mount -t tmpfs tmpfs "$work/m-tmpfs"
measure "tmpfs" "$work/m-tmpfs" "$files"

mkdir -p "$work/m-exfat" && truncate -s 256M "$work/exfat.img" && mkfs.exfat "$work/exfat.img" >/dev/null
loop=$(losetup -f --show "$work/exfat.img") && mount.exfat-fuse "$loop" "$work/m-exfat" 2>/dev/null
measure "exFAT (exfat-fuse)" "$work/m-exfat" "$files"

mount_image "$work/m-ntfs" "mkntfs -F -Q -q" ntfs-3g
measure "NTFS (ntfs-3g)" "$work/m-ntfs" "$files"
mount_image "$work/m-lowntfs" "mkntfs -F -Q -q" lowntfs-3g
measure "NTFS (lowntfs-3g)" "$work/m-lowntfs" "$files"
mount_image "$work/m-fat" "mkfs.fat -F 32" fusefat -o rw+
measure "FAT32 (fusefat)" "$work/m-fat" "$fat_files"
measure "tmpfs, as many as on FAT" "$work/m-tmpfs/fat" "$fat_files"

# sshfs to an sshd of this script's own on 127.0.0.1, root let in by key alone.
keys="$work/keys" && mkdir -p "$keys" "$work/share" /run/sshd
ssh-keygen -q -t ed25519 -N '' -f "$keys/host" && ssh-keygen -q -t ed25519 -N '' -f "$keys/client"
cp "$keys/client.pub" "$keys/authorized"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
printf '%s\n' "ListenAddress 127.0.0.1" "Port $port" "HostKey $keys/host" \
  "AuthorizedKeysFile $keys/authorized" "PermitRootLogin prohibit-password" \
  "PasswordAuthentication no" "KbdInteractiveAuthentication no" "UsePAM no" "StrictModes no" \
  "Subsystem sftp internal-sftp" >"$keys/sshd_config"
/usr/sbin/sshd -D -f "$keys/sshd_config" -E "$keys/log" &
sshd_pid=$!
for _ in $(seq 50); do (echo >/dev/tcp/127.0.0.1/"$port") 2>/dev/null && break; sleep 0.1; done
mkdir -p "$work/m-sshfs"
sshfs -p "$port" -o "IdentityFile=$keys/client,StrictHostKeyChecking=no,UserKnownHostsFile=/dev/null,BatchMode=yes" \
  "root@127.0.0.1:$work/share" "$work/m-sshfs"
measure "sshfs (127.0.0.1)" "$work/m-sshfs" "$files"
