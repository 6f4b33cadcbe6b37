#!/usr/bin/env bash
# graf.exe's own window under Wine on a private X server: the red banner at its
# positions, then typed keys through the menu and the entry of the worked example to a
# saved graph whose bytes are the Linux program's; Alt+F4 ends the program with status 0,
# and without a sound device one line says so.
# Arguments: graf.exe, the Linux graf.
set -euo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
work=$(mktemp -d)
source "$(dirname "$0")/lib/wine_window.sh"
trap 'stop_all; rm -rf "$work"' EXIT
need_tools
[ -x "$linux" ] || { echo "no Linux program at $linux to compare with"; exit 77; }
start_xvfb

mkdir "$work/windows" "$work/linux"
(cd "$work/windows" && exec wine "$exe" --scale 1 >"$work/stdout" 2>"$work/stderr") &
graf_pid=$!

wait_for_banner 60
# The frame of the banner in colour 4: the top corner and line (row 1), the side and a
# letter of WELCOME (row 2), the bottom corner (row 3); nothing below it.
matches "163 6 $red" "160 6 $black" "200 6 $red" "200 7 $black" "416 6 $red" "422 6 $black" \
  "163 20 $red" "164 20 $black" "177 24 $red" "176 24 $black" "163 40 $red" "163 56 $black" ||
  { echo "banner: $mismatch"; exit 1; }
echo "banner shown at $origin_x,$origin_y"

# Alt+Enter: full screen, the picture at the largest whole scale that fits the screen
# (1 on 1024x768), centred on black; Alt+Enter again gives the window back.
windowed_x=$origin_x
windowed_y=$origin_y
xdotool key --window "$window" alt+Return
deadline=$((SECONDS + 20))
until find_origin && [ "$origin_x,$origin_y" = "192,144" ]; do
  ((SECONDS < deadline)) || { echo "full screen: the picture is at $origin_x,$origin_y, not 192,144"; exit 1; }
  sleep 0.3
done
matches "0 0 $black" "163 6 $red" || { echo "full screen: $mismatch"; exit 1; }
[ "$(convert "$work/shot.png" -crop 1x1+10+10 -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}')" = "$black" ] ||
  { echo "full screen: the border is not black"; exit 1; }
xdotool key --window "$window" alt+Return
deadline=$((SECONDS + 20))
until find_origin && [ "$origin_x,$origin_y" = "$windowed_x,$windowed_y" ]; do
  ((SECONDS < deadline)) || { echo "back from full screen: at $origin_x,$origin_y"; exit 1; }
  sleep 0.3
done
echo "full screen and back"
wait_for_menu 60
echo "menu shown"

# The worked example, typed, then saved as demo.
type_line() {
  xdotool type --window "$window" --delay 20 "$1"
  xdotool key --window "$window" Return
  sleep 0.3
}
for line in 1 3 jedna dva tri 10 20 5; do type_line "$line"; done
# The chart waits for a key; then the save question.
sleep 1
xdotool key --window "$window" space
sleep 0.5
type_line a
type_line demo
deadline=$((SECONDS + 30))
until [ -s "$work/windows/demo.grf" ]; do
  ((SECONDS < deadline)) || { echo "no demo.grf saved"; ls "$work/windows"; cat "$work/stderr"; exit 1; }
  sleep 0.2
done
(cd "$work/linux" && printf '%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r%30sxa\rdemo\r' | "$linux" --headless)
cmp "$work/linux/demo.grf" "$work/windows/demo.grf" || { echo "demo.grf differs from Linux's"; exit 1; }
echo "graph saved"

close_and_wait 10
[ "$graf_status" = 0 ] || { echo "exit status $graf_status after the close"; cat "$work/stderr"; exit 1; }
# Without a sound device (none here), one line says so; Wine's own notes may stand beside it.
[ "$(grep -c '^graf:' "$work/stderr" || true)" = "$(grep -c '^graf: no sound device, running silent$' "$work/stderr" || true)" ] ||
  { echo "unexpected notes:"; cat "$work/stderr"; exit 1; }

# A graph named on the command line is drawn after the banner's key, and the title names it.
(cd "$work/windows" && exec wine "$exe" --scale 1 demo.grf >/dev/null 2>"$work/stderr") &
graf_pid=$!
wait_for_banner 60
deadline=$((SECONDS + 60))
until [ "$(xdotool getwindowname "$window")" = "graf - demo.grf" ]; do
  ((SECONDS < deadline)) || { echo "title: $(xdotool getwindowname "$window")"; exit 1; }
  xdotool key --window "$window" space
  sleep 0.3
done
import -window root "$work/shot.png"
matches "100 300 #00AA00" || { echo "the chart of demo.grf: $mismatch"; exit 1; }
close_and_wait 10
echo "a graph from the command line, named in the title"

# Keys from a pipe with the window open: 31 keys of filler for the banner, then 3 at the
# menu, and the program ends by itself.
(cd "$work/windows" && printf '%31s3\r' | exec wine "$exe" --scale 1 >/dev/null 2>&1) &
graf_pid=$!
for _ in $(seq 600); do
  kill -0 "$graf_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$graf_pid" 2>/dev/null && { echo "keys from a pipe did not end the program"; exit 1; }
graf_status=0
wait "$graf_pid" || graf_status=$?
graf_pid=""
[ "$graf_status" = 0 ] || { echo "keys from a pipe: exit status $graf_status"; exit 1; }
echo "keys from a pipe ok"

# A pipe that stays silent keeps the window awake: Alt+F4 still ends the program.
mkfifo "$work/keys"
(cd "$work/windows" && exec wine "$exe" --scale 1 <"$work/keys" >/dev/null 2>"$work/stderr") &
graf_pid=$!
exec 7>"$work/keys"
wait_for_banner 60
close_and_wait 10
exec 7>&-
[ "$graf_status" = 0 ] || { echo "silent pipe: exit status $graf_status after the close"; exit 1; }
echo "Windows window ok"
