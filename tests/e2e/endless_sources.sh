#!/usr/bin/env bash
# Loading a graph whose name leads to an endless source never hangs: a link to /dev/zero,
# a FIFO whose writer stays idle and a sparse 1 GB file of zeros each end at once in the
# error handler's screen, the same screen as a graph that does not exist.
source "$2/tests/e2e/lib/common.sh"
at_exit 'exec 3>&-'
cd "$work"

load() {  # NAME: loads it, then the input ends at the handler's key; the screen is kept
  local started
  started=$(date +%s%N)
  printf '%31s2\r%s\r' ' ' "$1" | timeout 60 "$graf" --headless --snapshot "$1.png" >/dev/null ||
    { echo "loading $1: status $?"; exit 1; }
  echo "$1: the run ended after $((($(date +%s%N) - started) / 1000000)) ms"
}

load nosuch
ln -s /dev/zero zero.grf
mkfifo idle.grf
exec 3<>idle.grf  # the idle writer
truncate -s 1G sparse.grf
for name in zero idle sparse; do
  load "$name"
  cmp -s "$name.png" nosuch.png || { echo "loading $name did not show the handler's screen"; exit 1; }
done
echo "every endless source ended in the error handler"
