#!/usr/bin/env bash
# needs: window
# Window mode where no display can be had: the report of the failed graphics mode, one
# line on standard error that suggests --headless, status 1, and no key is waited for.
source "$2/tests/e2e/lib/common.sh"
set +e  # the statuses are checked one by one
cd "$work"
env -u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy timeout 20 "$graf" \
  </dev/null >stdout 2>stderr
status=$?
[ "$status" -eq 1 ] || { echo "status $status, not 1"; cat stdout stderr; exit 1; }
grep -q "Illegal function call in line No line number in module BARGRAPH at address" stdout ||
  { echo "no report on standard output:"; cat stdout; exit 1; }
[ "$(grep -c -- '--headless' stderr)" -eq 1 ] || { echo "no hint on standard error:"; cat stderr; exit 1; }
echo "no display ok"
