#!/usr/bin/env bash
# mount DIR: a tmpfs of 64 KB at DIR, where a Wine test fills a disk to the brim (the
# tests take it as GRAF_SMALL_DISK and skip without it); umount DIR: gone again. Mounting
# needs root: elsewhere nothing is mounted and the test that needs it skips.
set -euo pipefail
dir="$2"
case "$1" in
  mount)
    mkdir -p "$dir"
    if [ "$(id -u)" != 0 ]; then
      echo "not root: no small disk, its test skips"
    elif mountpoint -q "$dir" || mount -t tmpfs -o size=64k tmpfs "$dir"; then
      echo "small disk at $dir"
    else
      echo "no small disk could be mounted; its test skips"
    fi
    ;;
  umount)
    if mountpoint -q "$dir"; then umount "$dir"; fi
    rmdir "$dir" 2>/dev/null || true
    ;;
  *)
    echo "usage: $0 mount|umount DIR"
    exit 2
    ;;
esac
