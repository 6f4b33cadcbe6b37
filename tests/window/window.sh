#!/usr/bin/env bash
# needs: window
# The real window in a real X server: the red banner, a key, the menu, then Alt+A, 3 and
# Enter end the program with status 0. Keys are real X key events; colours are checked exactly.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/xvfb.sh"
cd "$work"
# Under the sanitizer build, the X and D-Bus libraries that SDL loads and unloads leave
# allocations no stack can name; leaks of the program itself are caught by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_xvfb "$work"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
"$graf" >"$work/stdout" 2>"$work/stderr" &
graf_pid=$!

red='#AA0000'
black='#000000'
# The frame of the banner in colour 4: the top corner and line (row 1), the side and a
# letter of WELCOME (row 2), the bottom corner (row 3); nothing below it.
wait_for_screen 30 banner.png "" -- \
  "163 6 $red" "160 6 $black" "200 6 $red" "200 7 $black" "416 6 $red" "422 6 $black" \
  "163 20 $red" "164 20 $black" "177 24 $red" "176 24 $black" \
  "163 40 $red" "167 40 $red" "163 56 $black" ||
  { cat "$work/stderr"; exit 1; }
echo "banner shown"

# Keys typed while the tune plays are flushed, so press space until the menu comes; the
# blanks that reach the menu's prompt are trimmed from the answer.
wait_for_screen 30 menu.png space -- \
  "130 13 $red" "128 13 $black" "132 4 $red" \
  "2 52 $red" "4 59 $black" "4 60 $red" "416 6 $black" ||
  { cat "$work/stderr"; exit 1; }
echo "menu shown"

# Alt+A also makes X send the text "a"; only the extended key may arrive (the editor
# refuses it), or the answer would be "a3" and the menu would come again.
xdotool key alt+a 3 Return
wait_for_graf_end 10 "3 and Enter"
[ "$graf_status" -eq 0 ] || { echo "exit status $graf_status"; cat "$work/stderr"; exit 1; }
echo "window test ok"
