#!/usr/bin/env bash
# needs: tmux
# timeout: 120
# Sessions kept from a terminal: in an 80x30 tmux pane, under --record, --wav and
# --snapshot, a load that fails and the restart after it, a break in the line editor (F12)
# with its key prompt, and an entry typed with the line editor's keys. Each replays
# headless to the same saved graph, the same last screen and the same tones.
source "$2/tests/e2e/lib/common.sh"
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$source_dir/tests/e2e/lib/tmux.sh"
source "$source_dir/tests/e2e/lib/session_checks.sh"
probe="${GRAF_TUNE_PROBE:?the tone probe}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_tmux "$work"
fail() { echo "$1"; screen_text; exit 1; }

# start_session NAME: graf recording in the pane, in a folder of the session's own.
start_session() {
  session="$work/$1"
  mkdir -p "$session"
  t send-keys clear Enter
  t send-keys "cd '$session' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='$work/audio.raw' '$graf' --terminal --record session.keys --wav sound.wav --snapshot shot.png; echo STATUS=\$?" Enter
  wait_for_text 20 'WELCOME' >/dev/null
  past_banner
}

# end_session NAME [cut] FILE...: the run ended well; its replay leaves the same (with
# "cut", the end cut the tune short).
end_session() {
  local name="$1" cut=""
  shift
  [ "${1:-}" = cut ] && { cut=1; shift; }
  set -- "$name" "$@"
  wait_for_text 10 '^STATUS=0$' >/dev/null || fail "$1: no status 0"
  replay_like "$session/session.keys" "$work/$1-replay" "$session" "${@:2}"
  same_tones "$session/sound.wav" "$work/$1-replay/sound.wav" $cut
  keep_session "$1" "$session" "${@:2}"
  echo "$1 replayed"
}

# A graph that does not exist: the error screen, a key, the restart, then the end. The
# menu shows while the tune still plays; the end waits for the tune so that no tone is
# cut short (the device plays ahead of the clock the log keeps).
start_session error_restart
t send-keys 2 Enter
wait_for_text 10 'Vloz nazev souboru' >/dev/null || fail "no name prompt"
t send-keys nic Enter
wait_for_text 10 'Doslo k chybe' >/dev/null || fail "no error screen"
t send-keys x
wait_for_text 20 'WELCOME' >/dev/null
past_banner
sleep 1.5
t send-keys 3 Enter
end_session error_restart

# The same session watched in the pane: drawn at the recorded pace, the same end.
t send-keys clear Enter
t send-keys "cd '$work/error_restart-replay' && '$graf' --replay '$session/session.keys' --terminal --snapshot watched.png; echo STATUS=\$?" Enter
wait_for_text 20 'WELCOME' >/dev/null || fail "the watched replay shows no banner"
wait_for_text 30 '^STATUS=0$' >/dev/null || fail "the watched replay did not end with status 0"
same_picture "$session/shot.png" "$work/error_restart-replay/watched.png"
echo "error_restart watched in the terminal"

# F12 (Ctrl+Break) in the line editor, while the tune still plays: *Break*, the key
# prompt, a key.
start_session break
t send-keys 1 Enter
wait_for_text 10 'Pocet sloupcu' >/dev/null
t send-keys 1 2 F12
wait_for_text 10 'Hit any key to return to system' >/dev/null || fail "no key prompt"
t send-keys x
end_session break cut

# The line editor's keys: Esc empties the line, Backspace, Left, Home, End, Del, Ins and
# Tab edit it; the graph is saved as edit.grf.
start_session line_editor
t send-keys 1 Enter
wait_for_text 10 'Pocet sloupcu' >/dev/null
t send-keys 9 9 Escape
sleep 0.2
t send-keys 2 Enter
wait_for_text 10 'Vloz text sloupce cislo *1' >/dev/null
t send-keys a b c BSpace Home x End Left Left DC y Enter
wait_for_text 10 'Vloz text sloupce cislo *2' >/dev/null
t send-keys d e Home IC f Tab g Enter
wait_for_text 10 'Vloz hodnotu sloupce cislo *1' >/dev/null
t send-keys 1 5 Enter
wait_for_text 10 'Vloz hodnotu sloupce cislo *2' >/dev/null
t send-keys 4 0 Left 2 Enter
wait_for_text 10 'Chces|[0-9]' >/dev/null
sleep 0.5
t send-keys x
wait_for_text 10 'Chces graf ulozit' >/dev/null || fail "no save question"
t send-keys a Enter
wait_for_text 10 'Vloz jmeno souboru' >/dev/null || fail "no name question"
t send-keys e d i t Enter
wait_for_text 20 'WELCOME' >/dev/null
past_banner
sleep 1.5
t send-keys 3 Enter
end_session line_editor edit.grf
echo "terminal sessions ok"
