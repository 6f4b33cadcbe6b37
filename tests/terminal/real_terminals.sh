#!/usr/bin/env bash
# timeout: 180
# graf --terminal in the real terminal emulators users run it in, each under a private X
# server and typed to with xdotool: xterm, st (stterm) and rxvt-unicode draw the worked
# example, its texts typed with the line editor's edits (Home, Right, Del; Left and
# Ctrl+End; Left and Ins), as the headless program draws it: the bars the same rectangles
# of whole cells and the texts in the same cells; the graph saved is the headless one's,
# byte for byte, and menu 3 ends with status 0. A large xterm as a VT340 shows the chart
# in sixel graphics within the limit it reports. An emulator that is not installed is
# left out; with none of them the script is skipped.
source "$2/tests/e2e/lib/common.sh"
for tool in Xvfb xdotool import convert python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
emulators=()
for emulator in xterm stterm urxvt; do
  if command -v "$emulator" >/dev/null; then
    emulators+=("$emulator")
  else
    echo "$emulator is not installed: left out"
  fi
done
((${#emulators[@]} > 0)) || { echo "skipped: no terminal emulator is installed"; exit 77; }
XVFB_SCREEN=1400x1000x24
source "$source_dir/tests/e2e/lib/xvfb.sh"
cells="$source_dir/tests/e2e/lib/screen_cells.py"
export LANG=C.UTF-8
unset LC_ALL LC_CTYPE COLORTERM NO_COLOR
# Under the sanitizer build, the audio libraries that SDL loads leave allocations no stack
# can name; leaks of the program itself are caught by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# What the headless program shows and keeps for the same keys (the blanks are the keys
# that the banner's tune throws away).
mkdir "$work/headless"
(cd "$work/headless" &&
  printf '%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r' ' ' | "$graf" --headless --snapshot chart.png &&
  printf '%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r%30sxa\rdemo\r' ' ' ' ' | "$graf" --headless)
(cd "$work/headless" && "$graf" --headless --snapshot banner.png </dev/null)
convert "$work/headless/chart.png" -depth 8 "rgb:$work/chart.rgb"
convert "$work/headless/banner.png" -depth 8 "rgb:$work/banner.rgb"

start_xvfb "$work"
xdotool mousemove 200 200  # the keys go to the window under the pointer

emulator_pid=""
at_exit '[ -n "$emulator_pid" ] && kill "$emulator_pid"'
window_w=0
window_h=0

# start_in NAME DIR COMMAND...: starts the emulator and waits for its window.
start_in() {
  local name="$1" dir="$2" id="" deadline=$((SECONDS + 20))
  shift 2
  mkdir -p "$dir"
  "$@" &
  emulator_pid=$!
  graf_pid=$emulator_pid
  until id=$(xdotool search --onlyvisible --pid "$emulator_pid" 2>/dev/null | head -n1) &&
    [ -n "$id" ]; do
    ((SECONDS < deadline)) || { echo "$name: no window within 20 s"; return 1; }
    sleep 0.1
  done
  eval "$(xdotool getwindowgeometry --shell "$id")"
  window_w=$WIDTH
  window_h=$HEIGHT
}

# until_screen SECONDS WHAT KEY MODE ARGS...: screenshots until screen_cells.py MODE
# agrees, pressing KEY (if not empty) between tries.
until_screen() {
  local seconds="$1" what="$2" key="$3" mode="$4" deadline=$((SECONDS + $1)) said=""
  shift 4
  while :; do
    if import -window root "$work/shot.png" 2>/dev/null &&
      convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb" &&
      said=$(python3 "$cells" "$mode" "$work/shot.rgb" 1400 1000 "$window_w" "$window_h" "$@"); then
      return 0
    fi
    if ((SECONDS >= deadline)); then
      echo "$what did not show within ${seconds} s: $said"
      cp "$work/shot.png" "$work/failed.png"
      return 1
    fi
    kill -0 "$emulator_pid" 2>/dev/null || { echo "the terminal ended before $what showed"; return 1; }
    [ -n "$key" ] && xdotool key "$key"
    sleep 0.3
  done
}

# until_file SECONDS FILE: waits for FILE to have content.
until_file() {
  local deadline=$((SECONDS + $1))
  until [ -s "$2" ]; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# The menu's first line from column 17, and nothing where the banner's frame ends.
menu=(1,17,1 1,38,1 2,17,1 3,17,1 1,45,0 1,53,0 3,53,0)

for emulator in "${emulators[@]}"; do
  dir="$work/$emulator"
  run="cd '$dir' && '$graf' --terminal --terminal-blocks=cells 2>'$dir/stderr'; echo \$? >'$dir/status'"
  case "$emulator" in
    xterm)
      start_in xterm "$dir" xterm -geometry 80x30+0+0 -bw 0 -b 2 \
        -fn -misc-fixed-medium-r-normal--20-200-75-75-c-100-iso10646-1 -e sh -c "$run" ;;
    stterm)
      start_in st "$dir" stterm -g 80x30+0+0 -f 'DejaVu Sans Mono:pixelsize=16' -e sh -c "$run" ;;
    urxvt)
      start_in urxvt "$dir" urxvt -geometry 80x30+0+0 -bw 0 -b 2 +sb \
        -fn 'xft:DejaVu Sans Mono:pixelsize=16' -e sh -c "$run" ;;
  esac
  until_screen 40 "$emulator: the menu" x ink "${menu[@]}" || { cat "$dir/stderr"; exit 1; }
  xdotool key ctrl+u
  xdotool type --delay 30 "$(printf '1\r3\r')"
  # jxedna: Home, Right, Del; dvazzz: three times Left, Ctrl+End; ti: Left, Ins, r.
  xdotool type --delay 30 jxedna
  xdotool key --delay 30 Home Right Delete Return
  xdotool type --delay 30 dvazzz
  xdotool key --delay 30 Left Left Left ctrl+End Return
  xdotool type --delay 30 ti
  xdotool key --delay 30 Left Insert
  xdotool type --delay 30 "$(printf 'r\r10\r20\r5\r')"
  until_screen 30 "$emulator: the chart's bars" "" cells "$work/chart.rgb" bars ||
    { cat "$dir/stderr"; exit 1; }
  until_screen 5 "$emulator: the chart's texts" "" cells "$work/chart.rgb" text:1,28 ||
    { cat "$dir/stderr"; exit 1; }
  echo "$emulator: the chart's bars and texts in the headless program's cells"
  xdotool type --delay 60 "$(printf 'xa\rdemo\r')"
  until_file 20 "$dir/demo.grf" || { echo "$emulator: no graph saved"; exit 1; }
  until cmp -s "$dir/demo.grf" "$work/headless/demo.grf"; do
    ((SECONDS < 170)) || { echo "$emulator: the graph saved differs:"; od -c "$dir/demo.grf"; exit 1; }
    sleep 0.1
  done
  echo "$emulator: the graph saved is the headless program's"
  until_screen 40 "$emulator: the menu again" x ink "${menu[@]}" || { cat "$dir/stderr"; exit 1; }
  xdotool key ctrl+u
  xdotool type --delay 30 "$(printf '3\r')"
  until_file 20 "$dir/status" || { echo "$emulator: graf did not end"; exit 1; }
  [ "$(cat "$dir/status")" = 0 ] || { echo "$emulator: status $(cat "$dir/status")"; cat "$dir/stderr"; exit 1; }
  wait "$emulator_pid" || true
  emulator_pid=""
  echo "$emulator: status 0"
done

# Sixel: 220x76 cells of 6x13 take scale 2 (1320x975 pixels above the last row), but
# xterm shows images of at most 1000x988 pixels (and nothing of a larger one): scale 1.
if [[ " ${emulators[*]} " == *" xterm "* ]]; then
  dir="$work/sixel"
  run="cd '$dir' && '$graf' --terminal=pixels 2>'$dir/stderr'; echo \$? >'$dir/status'"
  start_in "xterm -ti vt340" "$dir" xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' \
    -xrm 'XTerm*numColorRegisters: 256' -geometry 220x76+0+0 -bw 0 -b 2 -fn 6x13 \
    -e sh -c "$run"
  until_screen 20 "the sixel banner" "" pixels "$work/banner.rgb" 220 76 || { cat "$dir/stderr"; exit 1; }
  # Keys typed during the tune are thrown away: x until the banner goes.
  for _ in $(seq 60); do
    xdotool key x
    sleep 0.3
    import -window root "$work/shot.png" && convert "$work/shot.png" -depth 8 "rgb:$work/shot.rgb"
    python3 "$cells" pixels "$work/shot.rgb" 1400 1000 "$window_w" "$window_h" "$work/banner.rgb" \
      220 76 >/dev/null || break
  done
  xdotool key ctrl+u
  xdotool type --delay 30 "$(printf '1\r3\rjedna\rdva\rtri\r10\r20\r5\r')"
  until_screen 30 "the sixel chart" "" pixels "$work/chart.rgb" 220 76 || { cat "$dir/stderr"; exit 1; }
  echo "xterm -ti vt340 at 220x76: the chart in sixel graphics at scale 1, pixel for pixel"
  xdotool key F12
  sleep 0.5
  xdotool key x
  until_file 20 "$dir/status" || { echo "sixel: graf did not end"; exit 1; }
  [ "$(cat "$dir/status")" = 0 ] || { echo "sixel: status $(cat "$dir/status")"; exit 1; }
  if grep -q sixel "$dir/stderr"; then echo "graf said: $(cat "$dir/stderr")"; exit 1; fi
  wait "$emulator_pid" || true
  emulator_pid=""
fi
