#!/usr/bin/env bash
# needs: window
# The clipboard in a real X server: Ctrl+Shift+C copies the screen's rows as text, and
# Ctrl+V types the clipboard's first line into the line editor in code page 437. A typed
# č, which the code page lacks, is its base letter in the saved graph's name.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/xvfb.sh"
xclip_pid=""
at_exit '[ -n "$xclip_pid" ] && kill "$xclip_pid"'
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_xvfb "$work"
SDL_AUDIODRIVER=dummy "$graf" >"$work/stdout" 2>"$work/stderr" &
graf_pid=$!
timeout 30 xdotool search --sync --onlyvisible --class '^graf$' >/dev/null

copied() {  # the screen as graf copies it
  xdotool key ctrl+shift+c
  timeout 5 xclip -selection clipboard -o 2>/dev/null || true
}
# wait_for_row ROW PATTERN [KEY]: copies until row ROW matches the shell PATTERN, pressing
# KEY between looks.
wait_for_row() {
  local deadline=$((SECONDS + 30))
  # shellcheck disable=SC2053
  until [[ "$(copied | sed -n "$1p")" == $2 ]]; do
    ((SECONDS < deadline)) || { echo "row $1 is \"$(copied | sed -n "$1p")\", not \"$2\""; exit 1; }
    kill -0 "$graf_pid" 2>/dev/null || { echo "graf ended"; cat "$work/stderr"; exit 1; }
    [ -n "${3:-}" ] && xdotool key "$3"
    sleep 0.3
  done
}

# The copy: the menu's rows as they stand, trailing blanks removed, 30 lines.
wait_for_row 1 "                1............Novy graf" space
copied >menu.txt
[ "$(sed -n 3p menu.txt)" = "                3............Konec" ] || { cat menu.txt; exit 1; }
[ "$(wc -l <menu.txt)" = 30 ] || { echo "copied $(wc -l <menu.txt) lines, not 30"; exit 1; }
echo "copy ok"

# The paste: a quoted text with a comma, a letter of code page 437 and a character that
# has no code (dropped), and a second line that must not be typed. Copying the screen
# takes the clipboard over again, so the paste comes first.
xdotool type --delay 30 '1'; xdotool key Return
xdotool type --delay 30 '1'; xdotool key Return
wait_for_row 1 "Vloz text sloupce cislo 1"
wait_for_row 2 "? █"
printf '"Praha, Brno \xc3\xa1\xe2\x82\xac"\nsecond line\n' >clip.txt
xclip -selection clipboard -quiet -i clip.txt 2>/dev/null &
xclip_pid=$!
sleep 0.5
xdotool key ctrl+v
wait_for_row 2 '? "Praha, Brno á"█'
xdotool key Return
xdotool type --delay 30 '5'; xdotool key Return
wait_for_row 1 "*Praha, Brno á"
xdotool key space
wait_for_row 15 "                             Chces graf ulozit? █"
xdotool type --delay 30 'a'; xdotool key Return
xdotool type --delay 30 'klič'
wait_for_row 16 "                             ? klic█"
xdotool key Return
wait_for_row 2 "*║ WELCOME TO PORVANEK MERIDOTAK ║"
expected=$(printf ' 1 \r\n"Praha, Brno \xa0"\r\n 5 \r\n' | od -An -tx1)
[ "$(od -An -tx1 klic.grf)" = "$expected" ] || { echo "klic.grf:"; ls; od -c klic.grf; exit 1; }
echo "paste ok"
