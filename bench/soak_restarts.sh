#!/usr/bin/env bash
# Soak: 10,000 failed loads and restarts through redirected standard input. Prints the
# resident memory and the open descriptors of the process after the 1,000th and the
# 10,000th restart; they must not grow between the two.
set -euo pipefail
graf=$(realpath "${1:-$(dirname "$0")/../build-release/graf}")
rounds="${2:-10000}"
work=$(mktemp -d)
trap 'rm -rf "$work"; [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null || true' EXIT
cd "$work"
mkfifo keys

# Per round: 31 keys past the banner, menu choice 2, a name that does not exist; then 31
# keys past the error message. Rounds are written in blocks so the pipe keeps the program
# busy, and the process is sampled when a block has been taken.
filler=$(printf '%31s' '')
round="${filler}2"$'\r'"nothere"$'\r'"${filler}"
"$graf" --headless <keys >/dev/null &
pid=$!
exec 3>keys

sample() {
  local rss fds
  rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
  fds=$(ls "/proc/$pid/fd" | wc -l)
  echo "$1 $rss $fds"
}

block=$(for _ in $(seq 100); do printf '%s' "$round"; done)
for ((n = 100; n <= rounds; n += 100)); do
  printf '%s' "$block" >&3
  if ((n == 1000 || n == rounds)); then
    # Let the program take what is in the pipe before looking at it.
    while [ "$(awk '{print $3}' "/proc/$pid/stat")" = "R" ]; do sleep 0.01; done
    sample "$n" >>samples
  fi
done
exec 3>&-
wait "$pid"
status=$?
read -r _ rss1 fds1 < <(sed -n 1p samples)
read -r _ rss2 fds2 < <(sed -n 2p samples)
echo "soak: resident memory after 1000 restarts: ${rss1} kB"
echo "soak: resident memory after ${rounds} restarts: ${rss2} kB"
echo "soak: open descriptors after 1000 / ${rounds} restarts: ${fds1} / ${fds2}"
echo "soak: exit status ${status}"
[ "$status" -eq 0 ] && [ "$fds1" -eq "$fds2" ] && [ "$rss2" -le $((rss1 + 64)) ]
