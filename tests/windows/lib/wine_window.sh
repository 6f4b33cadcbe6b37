# Sourced by the tests of graf.exe's window under Wine: a private X server, the picture
# found on its screen by the banner's red frame, pixel checks in picture coordinates, and
# the way to the menu. Needs wine, Xvfb, xdotool and ImageMagick; sets up $work first.

export WINEDEBUG=-all
# xdotool's note that a server without a window manager has no focused window.
xdotool() { command xdotool "$@" 2>/dev/null; }

xvfb_pid=""
graf_pid=""
stop_all() {
  [ -n "$graf_pid" ] && kill "$graf_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}

need_tools() {
  local tool
  for tool in wine wineserver Xvfb xdotool import convert "$@"; do
    command -v "$tool" >/dev/null || { echo "no $tool"; exit 77; }
  done
}

# start_xvfb: a server on a display it picks itself (named on descriptor 5); exports
# DISPLAY. Then a Wine server anew, so that its desktop is on this display: the test has
# the prefix to itself (RUN_SERIAL).
start_xvfb() {
  Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
  export DISPLAY=":$(head -n1 "$work/display")"
  wineserver --wait 2>/dev/null || true
}

red='#AA0000'
black='#000000'
origin_x=0
origin_y=0
mismatch=""

# find_origin: the picture's top left corner on the screen. The banner's frame is the one
# thing of its red there, and its top left corner stands at (163, 6) of the picture.
find_origin() {
  import -window root "$work/shot.png" 2>/dev/null || return 1
  local box
  box=$(convert "$work/shot.png" -alpha off -fill black +opaque "$red" -fill white -opaque "$red" \
    -format '%@' info: 2>/dev/null) || return 1
  # WxH+X+Y of the red pixels; a narrow box or none means no banner yet.
  [[ "$box" =~ ^([0-9]+)x([0-9]+)\+([0-9]+)\+([0-9]+)$ ]] || return 1
  ((BASH_REMATCH[1] > 200)) || return 1
  origin_x=$((BASH_REMATCH[3] - 163))
  origin_y=$((BASH_REMATCH[4] - 6))
}

pixel() {  # X Y of the picture: its colour on the last screenshot
  convert "$work/shot.png" -crop "1x1+$((origin_x + $1))+$((origin_y + $2))" -depth 8 txt:- |
    sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | tail -n1
}

matches() {  # "X Y #RRGGBB" ...: every pixel of the last screenshot has its colour
  local check x y want got
  for check in "$@"; do
    read -r x y want <<<"$check"
    got=$(pixel "$x" "$y")
    [ "${got^^}" = "${want^^}" ] || { mismatch="($x,$y) is $got, not $want"; return 1; }
  done
}

# wait_for_banner SECONDS: until the banner shows; sets the origin and $window.
window=""
wait_for_banner() {
  local deadline=$((SECONDS + $1))
  until find_origin; do
    kill -0 "$graf_pid" 2>/dev/null || { echo "graf.exe ended early"; cat "$work/stderr"; exit 1; }
    ((SECONDS < deadline)) || { echo "no banner within $1 s"; cat "$work/stderr"; exit 1; }
    sleep 0.3
  done
  window=$(xdotool search --name '^graf' | head -n1)
}

# wait_for_menu SECONDS: keys typed while the tune plays are flushed, so space is pressed
# until the menu's prompt shows.
wait_for_menu() {
  local deadline=$((SECONDS + $1))
  until import -window root "$work/shot.png" 2>/dev/null && matches "130 13 $red" "2 52 $red" "416 6 $black"; do
    ((SECONDS < deadline)) || { echo "no menu within $1 s: $mismatch"; exit 1; }
    xdotool key --window "$window" space
    sleep 0.3
  done
}

# close_and_wait SECONDS: Alt+F4 (as the close button) and the exit status in $graf_status.
graf_status=""
close_and_wait() {
  xdotool key --window "$window" alt+F4
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$graf_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$graf_pid" 2>/dev/null; then echo "graf.exe did not end when closed"; exit 1; fi
  graf_status=0
  wait "$graf_pid" || graf_status=$?
  graf_pid=""
}
