#!/usr/bin/env bash
# A host that cannot be set up ends in one line on standard error and status 1, never an
# abort: with four descriptors (the three standard streams and one more) in every mode
# that starts a program.
set -euo pipefail
graf="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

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
