#!/usr/bin/env bash
# graf.exe --terminal under Wine in a private tmux pane: Wine's console takes the
# virtual-terminal sequences, so the banner's text shows in the pane, the keys typed there
# reach the menu, and leaving gives the pane back with status 0. The editor's cursor is
# the console's own; --terminal-charset=ascii draws the frame as +-|; Ctrl+C typed there
# is the line editor's break, not the console's Ctrl+C event. (Wine's console does not
# pass a resize of its tty on, so the keys held while it is too small are not tried here.)
# Wine's console shows stray cells of an earlier screen at times, so the rows are looked
# for, not compared whole.
# Arguments: graf.exe (the Linux program is not needed). Needs wine and tmux.
set -euo pipefail
exe=$(realpath "$1")
command -v wine >/dev/null || { echo "no wine"; exit 77; }
command -v tmux >/dev/null || { echo "no tmux"; exit 77; }
export WINEDEBUG=-all
work=$(mktemp -d)
cleanups=()
at_exit() { cleanups+=("$1"); }
trap 'for c in "${cleanups[@]}"; do "$c"; done; rm -rf "$work"' EXIT
source "$(dirname "$0")/../e2e/lib/tmux.sh"
start_tmux "$work"
fail() { echo "$1"; screen_text; exit 1; }

t send-keys "cd '$work' && WINEPREFIX='${WINEPREFIX:-}' WINEDEBUG=-all '$(command -v wine)' '$exe' --terminal; echo STATUS=\$?" Enter
# Wine's first start in a prefix may take a while.
wait_for_text 90 'WELCOME TO' >/dev/null || fail "no banner"
past_banner
t send-keys 3 Enter
wait_for_text 30 '^STATUS=0$' >/dev/null || fail "no status 0"
# In ASCII: the frame as +-|, and the console's own cursor.
t send-keys clear Enter
t send-keys "cd '$work' && WINEPREFIX='${WINEPREFIX:-}' WINEDEBUG=-all '$(command -v wine)' '$exe' --terminal --terminal-charset=ascii; echo STATUS=\$?" Enter
wait_for_text 90 '\| WELCOME TO PORVANEK MERIDOTAK \|' >/dev/null || fail "no ASCII frame"
past_banner
# The console's own cursor after the typed answer (Wine's console may leave stray cells
# of the banner about, so the row's text is not compared).
t send-keys ab
for _ in $(seq 200); do
  [ "$(pane_flag cursor_flag)" = 1 ] && [ "$(pane_flag cursor_x)" = 4 ] && break
  sleep 0.1
done
[ "$(pane_flag cursor_flag)" = 1 ] && [ "$(pane_flag cursor_x)" = 4 ] ||
  fail "the console's cursor is not after the answer: shown $(pane_flag cursor_flag), column $(pane_flag cursor_x)"
t send-keys C-u
t send-keys 3 Enter
wait_for_text 30 '^STATUS=0$' >/dev/null || fail "no status 0"
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"

# Ctrl+C at the menu's prompt is the line editor's key, not the console's event: the
# break's prompt, then a key, then status 0 (the event would end the run with 130).
t send-keys clear Enter
t send-keys "WINEPREFIX='${WINEPREFIX:-}' WINEDEBUG=-all '$(command -v wine)' '$exe' --terminal; echo STATUS=\$?" Enter
wait_for_text 90 'WELCOME TO' >/dev/null || fail "no banner the second time"
past_banner
t send-keys C-c
# Wine's console breaks some rows in two, so only the row's start is looked for.
wait_for_text 30 'Hit any key' >/dev/null || fail "Ctrl+C did not reach the line editor"
t send-keys x
wait_for_text 30 '^STATUS=' >/dev/null || fail "no end after the break"
status=$(screen_text | sed -n 's/^STATUS=//p' | tail -n1)
[ "$status" = 0 ] || fail "Ctrl+C ended graf.exe --terminal with status $status, not 0"
# The Wine server's own processes may have been started from the pane: they wind down
# before the pane goes, or its hangup would cut them off under another test's program.
timeout 60 wineserver --wait 2>/dev/null || true
echo "Windows console ok"
