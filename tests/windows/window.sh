#!/usr/bin/env bash
# graf.exe's own window under Wine on a private X server: the red banner at its
# positions, then typed keys through the menu and the entry of the worked example to a
# saved graph whose bytes are the Linux program's; the close button ends the program.
# Arguments: graf.exe, the Linux graf. Needs wine, Xvfb, xdotool and ImageMagick.
set -euo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
for tool in wine Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
done
[ -x "$linux" ] || { echo "no Linux program at $linux to compare with"; exit 77; }
export WINEDEBUG=-all
# xdotool's note that a server without a window manager has no focused window.
xdotool() { command xdotool "$@" 2>/dev/null; }
work=$(mktemp -d)
xvfb_pid=""
graf_pid=""
stop_all() {
  [ -n "$graf_pid" ] && kill "$graf_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
trap 'stop_all; rm -rf "$work"' EXIT

# The server picks a free display itself and names it on descriptor 5.
Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

# The prefix's Wine server holds the desktop, on the display of the program that started
# it: this test has the prefix to itself (RUN_SERIAL), and starts the server anew.
wineserver --wait 2>/dev/null || true

mkdir "$work/windows" "$work/linux"
(cd "$work/windows" && exec wine "$exe" --scale 1 >"$work/stdout" 2>"$work/stderr") &
graf_pid=$!

# The picture's top left corner on the screen: the banner's frame is the one thing of
# its red there, and its top left corner stands at (163, 6) of the picture.
red='#AA0000'
black='#000000'
origin=""
find_origin() {
  import -window root "$work/shot.png" 2>/dev/null || return 1
  local box
  box=$(convert "$work/shot.png" -alpha off -fill black +opaque "$red" -fill white -opaque "$red" \
    -format '%@' info: 2>/dev/null) || return 1
  # WxH+X+Y of the red pixels; a 1x1 box or none means nothing red yet.
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  ((BASH_REMATCH[1] > 200)) || return 1
  origin_x=$((BASH_REMATCH[3] - 163))
  origin_y=$((BASH_REMATCH[4] - 6))
}
pixel() {  # X Y of the picture: its colour on the last screenshot
  convert "$work/shot.png" -crop "1x1+$((origin_x + $1))+$((origin_y + $2))" -depth 8 txt:- |
    sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | tail -n1
}
matches() {  # "X Y #RRGGBB" ...
  local check x y want got
  for check in "$@"; do
    read -r x y want <<<"$check"
    got=$(pixel "$x" "$y")
    [ "${got^^}" = "${want^^}" ] || { mismatch="($x,$y) is $got, not $want"; return 1; }
  done
}
deadline=$((SECONDS + 60))
until find_origin; do
  kill -0 "$graf_pid" 2>/dev/null || { echo "graf.exe ended early"; cat "$work/stderr"; exit 1; }
  ((SECONDS < deadline)) || { echo "no banner on the screen within 60 s"; cat "$work/stderr"; exit 1; }
  sleep 0.3
done
# The frame of the banner in colour 4: the top corner and line (row 1), the side and a
# letter of WELCOME (row 2), the bottom corner (row 3); nothing below it.
matches "163 6 $red" "160 6 $black" "200 6 $red" "200 7 $black" "416 6 $red" "422 6 $black" \
  "163 20 $red" "164 20 $black" "177 24 $red" "176 24 $black" "163 40 $red" "163 56 $black" ||
  { echo "banner: $mismatch"; exit 1; }
echo "banner shown at $origin_x,$origin_y"

# Keys typed while the tune plays are flushed: press space until the menu's prompt shows.
window=$(xdotool search --name '^graf' | head -n1)
deadline=$((SECONDS + 60))
until import -window root "$work/shot.png" 2>/dev/null && matches "130 13 $red" "2 52 $red" "416 6 $black"; do
  ((SECONDS < deadline)) || { echo "no menu within 60 s: $mismatch"; exit 1; }
  xdotool key --window "$window" space
  sleep 0.3
done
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

# Closing the window (Alt+F4, as the close button does) ends the program with status 0.
xdotool key --window "$window" alt+F4
status=""
for _ in $(seq 100); do
  kill -0 "$graf_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$graf_pid" 2>/dev/null; then echo "graf.exe did not end when closed"; exit 1; fi
status=0
wait "$graf_pid" || status=$?
graf_pid=""
[ "$status" = 0 ] || { echo "exit status $status after the close"; cat "$work/stderr"; exit 1; }
# Without a sound device (none here), one line says so; Wine's own notes may stand beside it.
[ "$(grep -c '^graf:' "$work/stderr" || true)" = "$(grep -c '^graf: no sound device, running silent$' "$work/stderr" || true)" ] ||
  { echo "unexpected notes:"; cat "$work/stderr"; exit 1; }
echo "Windows window ok"
