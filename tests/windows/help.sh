#!/usr/bin/env bash
# graf.exe --help is Windows's own: it names graf.exe, the console's exit statuses
# (130, 149, 129, 143) and no Ctrl+Z or signal, and it offers the same options as the
# Linux program's --help, and the bad-option usage line likewise.
# Arguments: graf.exe, the Linux graf. Needs wine.
set -euo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
command -v wine >/dev/null || { echo "no wine"; exit 77; }
[ -x "$linux" ] || { echo "no Linux program at $linux to compare with"; exit 77; }
export WINEDEBUG=-all
option_names() { grep -oE -- '--[a-z][a-z0-9]*(-[a-z0-9]+)*' | sort -u || true; }

help=$(wine "$exe" --help </dev/null | tr -d '\r')
fail() { echo "$1"; echo "$help"; exit 1; }
[[ "$help" == "usage: graf.exe "* ]] || fail "the usage line does not name graf.exe"
for status in 130 149 129 143; do
  grep -qw "$status" <<<"$help" || fail "--help does not name the exit status $status"
done
for posix in 'Ctrl+Z' 'SIGINT' 'SIGHUP' '128 + N'; do
  ! grep -qF -- "$posix" <<<"$help" || fail "--help names $posix, which Windows has not"
done
[ "$(option_names <<<"$help")" = "$("$linux" --help | option_names)" ] ||
  fail "graf.exe --help names other options than the Linux program's"

status=0
usage=$(wine "$exe" --no-such-option 2>&1 >/dev/null </dev/null | tr -d '\r') || status=$?
[ "$status" = 2 ] || fail "a bad option exited $status, not 2"
grep -q '^usage: graf.exe ' <<<"$usage" || fail "no usage line naming graf.exe: $usage"
echo "graf.exe --help ok"
