#!/usr/bin/env bash
# On a full disk (a small tmpfs filled to the brim) every picture and recording graf
# writes fails with the system's reason in one line and status 1, and the old file of
# its name stays as it was, with nothing stray beside it. Mounting needs root: skipped
# (77) otherwise, with the reason.
# needs: png
set -euo pipefail
graf="$1"
if [ "$(id -u)" != 0 ]; then
  echo "skipped: mounting a small tmpfs needs root"
  exit 77
fi
work=$(mktemp -d)
disk="$work/disk"
mkdir "$disk"
trap 'cd /; umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
if ! mount -t tmpfs -o size=64k tmpfs "$disk" 2>"$work/why"; then
  echo "skipped: cannot mount a tmpfs here: $(cat "$work/why")"
  exit 77
fi
cd "$disk"
fail() { echo "$*"; exit 1; }

printf ' 2 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\n' >g.grf
printf 'old picture' >g.png
printf 'old snapshot' >shot.png
printf 'old recording' >tune.wav
dd if=/dev/zero of=filler bs=4k 2>/dev/null || true

check() {  # WHAT WANTED-LINE FILE OLD-CONTENT: after a run whose status is in $status
  [ "$status" = 1 ] || fail "$1 on a full disk: status $status, not 1"
  [ "$(cat "$work/stderr")" = "$2" ] || fail "$1 on a full disk said: $(cat "$work/stderr")"
  [ "$(cat "$3")" = "$4" ] || fail "$1 on a full disk changed $3"
}
status=0
"$graf" --render g.grf 2>"$work/stderr" || status=$?
check --render "g.grf: cannot write g.png: No space left on device" g.png "old picture"
status=0
printf '%31s' | "$graf" --headless --snapshot shot.png g.grf 2>"$work/stderr" || status=$?
check --snapshot "graf: cannot write shot.png: No space left on device" shot.png "old snapshot"
status=0
"$graf" --headless --wav tune.wav </dev/null 2>"$work/stderr" || status=$?
check --wav "graf: cannot write tune.wav: No space left on device" tune.wav "old recording"
[ "$(ls -A | sort | tr '\n' ' ')" = "filler g.grf g.png shot.png tune.wav " ] ||
  fail "stray files on the full disk: $(ls -A)"
echo "full disk: old files kept, one line each, status 1"
