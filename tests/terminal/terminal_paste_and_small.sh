#!/usr/bin/env bash
# needs: tmux
# timeout: 90
# graf --terminal in tmux: a paste of three lines at the count prompt types the first
# line only (tmux pastes it bracketed, as graf asks); keys typed while the pane is too
# small for the screen are held back and thrown away, so the graph typed blind at 60x20
# is not saved.
set -euo pipefail
graf="$1"
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
work=$(mktemp -d)
source "$(dirname "$0")/../e2e/lib/tmux.sh"
trap 'stop_tmux; rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_tmux "$work"
fail() { echo "$1"; screen_text; exit 1; }

t send-keys "cd '$work' && '$graf' --terminal; echo STATUS=\$?" Enter
wait_for_text 20 'WELCOME' >/dev/null
past_banner
t send-keys 1 Enter
wait_for_text 10 'Pocet sloupcu\?' >/dev/null
t set-buffer "$(printf '3\n4\n5')"
t paste-buffer -p
wait_for_text 10 'Pocet sloupcu\? 3$' >/dev/null || fail "the paste's first line is not typed"
sleep 0.5
! screen_text | grep -q 'Vloz' || fail "the paste answered a prompt"
t send-keys Enter
wait_for_text 10 'Vloz text sloupce cislo 1' >/dev/null || fail "the pasted count was not taken"
t send-keys F12
wait_for_text 10 'Hit any key' >/dev/null
t send-keys x
wait_for_text 10 '^STATUS=0$' >/dev/null || fail "no status 0 after the paste"

t send-keys clear Enter
t send-keys "'$graf' --terminal; echo STATUS=\$?" Enter
wait_for_text 20 'WELCOME' >/dev/null
past_banner
t resize-window -x 60 -y 20
wait_for_text 10 'graf needs a terminal of 80x30' >/dev/null || fail "no line asking for room"
t send-keys 1 Enter 1 Enter blind Enter 5 Enter x a Enter blind Enter
sleep 1
t resize-window -x 80 -y 30
wait_for_text 10 'Novy graf' >/dev/null || fail "the menu did not come back"
[ ! -e "$work/blind.grf" ] || fail "keys typed blind saved a graph"
! screen_text | grep -q 'Pocet sloupcu' || fail "keys typed blind reached the program"
t send-keys 3 Enter
wait_for_text 10 '^STATUS=0$' >/dev/null || fail "no status 0 after the small screen"
[ ! -e "$work/blind.grf" ] || fail "keys typed blind saved a graph"
echo "paste and small screen ok"
