#!/usr/bin/env bash
# needs: window
# The window with standard input a pipe that stays silent: the program waits for the
# pipe's next byte, yet Ctrl+Break pressed in the window ends it at once with *Break* and
# status 0, long before the pipe would speak.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/xvfb.sh"
writer_pid=""
at_exit '[ -n "$writer_pid" ] && kill "$writer_pid"'
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_xvfb "$work"
export SDL_AUDIODRIVER=dummy
mkfifo in
# The writer holds the pipe open without writing, far longer than the test may take.
sleep 120 >in &
writer_pid=$!
"$graf" <in >"$work/stdout" 2>"$work/stderr" &
graf_pid=$!

red='#AA0000'
wait_for_screen 30 banner.png "" -- "163 6 $red" "200 6 $red" || { cat "$work/stderr"; exit 1; }

pressed=$(date +%s%N)
xdotool key ctrl+Break
wait_for_graf_end 10 "Ctrl+Break while standard input was silent"
echo "ended $((($(date +%s%N) - pressed) / 1000000)) ms after Ctrl+Break"
[ "$graf_status" -eq 0 ] || { echo "exit status $graf_status"; cat "$work/stderr"; exit 1; }
grep -q '\*Break\*' "$work/stdout" || { echo "no *Break* on standard output:"; cat "$work/stdout"; exit 1; }
echo "silent pipe test ok"
