#!/usr/bin/env bash
# start: one Wine server for the whole test run, persistent, with the services Wine starts
# at its first program, none of them holding a test's output open. stop: ends it.
#
# Left to itself, Debian's Wine server ends the moment its last program does (-p0), so
# between two tests it may be winding down while the next one connects, and that program
# dies at once ("recvmsg: Connection reset by peer"); and the first test's program starts
# the server and the services, which keep that test's output pipe open, so ctest counts
# it as running until the server ends. Arguments: start | stop. Needs WINEPREFIX.
set -euo pipefail
command -v wineserver >/dev/null || { echo "no wineserver"; exit 77; }
export WINEDEBUG=-all
case "${1:-}" in
  start)
    # A server of an earlier program in the prefix ends on its own (-p0) once idle.
    timeout 60 wineserver --wait 2>/dev/null || wineserver -k 2>/dev/null || true
    wineserver -p </dev/null >/dev/null 2>&1
    # The first program boots the prefix's session: services, devices, the desktop.
    timeout 120 wine cmd /c exit </dev/null >/dev/null 2>&1
    echo "Wine server up"
    ;;
  stop)
    wineserver -k 2>/dev/null || true
    timeout 60 wineserver --wait 2>/dev/null || true
    echo "Wine server ended"
    ;;
  *)
    echo "usage: $0 start|stop"
    exit 2
    ;;
esac
