#!/usr/bin/env bash
# Sourced by the scripts that run graf.exe under Wine beside the Linux program, with the
# two as their arguments: $exe, $linux and a $work folder of their own (gone at the end,
# read-only files included); they skip (77) where Wine, ImageMagick's compare or the Linux
# program is missing.
set -euo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
command -v wine >/dev/null || { echo "no wine"; exit 77; }
command -v compare >/dev/null || { echo "no ImageMagick compare"; exit 77; }
[ -x "$linux" ] || { echo "no Linux program at $linux to compare with"; exit 77; }
export WINEDEBUG=-all
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
