#!/usr/bin/env bash
# needs: window
# The window as a module: the program itself is not linked to SDL, runs without a window
# (--version, --headless, --snapshot, --render) load no SDL library, and the module
# carries no copy of the program's host code (its signals and files have one state).
set -euo pipefail
graf="$1"
module="$(dirname "$graf")/graf-window.so"
[ -e "$module" ] || { echo "this build links the window in: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "$1"; exit 1; }

readelf -d "$graf" >needed
! grep -q 'NEEDED.*libSDL2' needed || fail "graf is linked to SDL"
readelf -d "$module" >needed
grep -q 'NEEDED.*libSDL2' needed || fail "the module is not linked to SDL"
# What the module uses of the host it takes from the program.
nm -DC --defined-only "$module" >defined
nm -DC --undefined-only "$module" >undefined
# (Inline code from the headers may come along as weak symbols: code, not state.)
host_code=' [TDBR] graf::host::(EndSignals|EndSignalWatch|SignalKeys|SystemFiles|TickThread|ProcessStreams)::'
! grep -E "$host_code" defined || fail "the module has its own copy of the program's host code"
grep -q 'graf::host::EndSignalWatch::EndSignalWatch' undefined ||
  fail "the module does not take the signals from the program"

printf ' 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' >demo.grf
# loads_no_sdl NAME COMMAND...: the dynamic loader opens no SDL library for the run.
loads_no_sdl() {
  local name="$1"
  shift
  LD_DEBUG=files "$@" >out 2>ld.log || fail "$name: status $?"
  ! grep -q 'libSDL2' ld.log || fail "$name loads SDL: $(grep -m1 libSDL2 ld.log)"
  grep -q 'calling init' ld.log || fail "$name: LD_DEBUG reported nothing"
}
loads_no_sdl "--version" "$graf" --version
loads_no_sdl "--render" "$graf" --render demo.grf
[ -s demo.png ] || fail "--render drew nothing"
printf '%31s3\r' '' >keys
loads_no_sdl "--headless --snapshot" sh -c '"$1" --headless --snapshot menu.png <keys' - "$graf"
[ -s menu.png ] || fail "--snapshot wrote nothing"
echo "window module ok"
