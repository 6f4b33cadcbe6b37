#!/usr/bin/env bash
# A host that cannot be set up ends in one line on standard error and status 1, never an
# abort: with four descriptors (the three standard streams and one more) in every mode
# that starts a program.
set -euo pipefail
graf="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A sanitizer's runtime checks memory through a pipe of its own: starved of descriptors
# it reports a false fault and ends the program before graf can say a word.
if ldd "$graf" | grep -q 'libasan\|libubsan'; then
  echo "skipped: a sanitizer build's runtime needs descriptors of its own"
  exit 77
fi

for mode in --headless --terminal --window; do
  args=()
  [ "$mode" = --window ] || args=("$mode")
  status=0
  # Only the standard streams are passed on, whatever the test runner left open.
  bash -c 'for fd in $(cd /proc/$$/fd && echo *); do
             [ "$fd" -le 2 ] || eval "exec $fd>&-"
           done
           ulimit -n 4
           exec "$@"' graf "$graf" "${args[@]}" </dev/null >out 2>err || status=$?
  lines=$(wc -l <err)
  [ "$status" = 1 ] && [ "$lines" = 1 ] && grep -q '^graf: .' err ||
    { echo "$mode with 4 descriptors: status $status, $lines lines:"; cat err; exit 1; }
  echo "$mode with 4 descriptors: status 1, \"$(cat err)\""
done
