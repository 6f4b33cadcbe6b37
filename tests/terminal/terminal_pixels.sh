#!/usr/bin/env bash
# timeout: 120
# graf --terminal=pixels in a sixel terminal (xterm as a VT340, 80x24 cells of 12x24,
# under a private X server): the worked example's chart appears as the frame's own pixels
# at scale 1 (960x552 pixels above the last row hold 640x480 once, not twice), centred,
# its three bars in the palette's colours 2, 3 and 4; 3 and Enter end with status 0. The
# session is kept with --record, --wav and --snapshot: replayed headless, it ends on the
# same pixels with the same tones.
source "$2/tests/e2e/lib/common.sh"
for tool in xterm Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
XVFB_SCREEN=1024x768x24
source "$source_dir/tests/e2e/lib/xvfb.sh"

# Sixel colours are given in percent, so the terminal shows 171 for the palette's 170:
# a pixel matches when each of its channels is within 3 of the colour.
screen_matches() {
  local shot="$1" check x y want got
  shift
  for check in "$@"; do
    read -r x y want <<<"$check"
    got=$(convert "$shot" -crop "1x1+$x+$y" -depth 8 txt:- | sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | tail -n1)
    [ -n "$got" ] || { mismatch="($x,$y) cannot be read"; return 1; }
    local i
    for i in 1 3 5; do
      local a=$((16#${got:i:2})) b=$((16#${want:i:2}))
      if ((a - b > 3 || b - a > 3)); then
        mismatch="($x,$y) is $got, not $want"
        return 1
      fi
    done
  done
}

# The screen pixel that shows frame pixel X Y: the terminal's text area starts at (3, 3)
# (its border and padding); the image at cell 14 of row 2, (960 - 640) / 2 / 12 = 13
# cells and (552 - 480) / 2 / 24 = 1 row in.
at() { echo "$((3 + 13 * 12 + $1)) $((3 + 24 + $2))"; }

# Under the sanitizer build, the audio libraries that SDL loads in a build with the window
# leave allocations no stack can name; leaks of the program itself are caught by the unit
# tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_xvfb "$work"
xterm -ti vt340 -xrm 'XTerm*decTerminalID: vt340' -xrm 'XTerm*numColorRegisters: 256' \
  -geometry 80x24+0+0 -fn 12x24 -bw 1 -b 2 \
  -e sh -c "cd '$work' && '$graf' --terminal=pixels --record session.keys --wav sound.wav --snapshot shot.png 2>'$work/stderr'; echo \$? >'$work/status'" &
graf_pid=$!

red='#AA0000'
green='#00AA00'
cyan='#00AAAA'
black='#000000'
# The menu in colour 4 (its first line) once the banner's frame has gone; keys typed
# during the tune are thrown away, so press x until it comes and empty the answer.
wait_for_screen 40 "$work/menu.png" x -- \
  "$(at 130 13) $red" "$(at 128 13) $black" "$(at 132 4) $red" "$(at 416 6) $black" ||
  { cat "$work/stderr" 2>/dev/null; exit 1; }
xdotool key ctrl+u
echo "menu shown"

xdotool type --delay 40 "$(printf '1\r3\rjedna\rdva\rtri\r10\r20\r5\r')"
# Inside each bar at its right edge and just past it: the exact frame, not stretched.
wait_for_screen 30 "$work/chart.png" "" -- \
  "$(at 180 400) $green" "$(at 363 300) $cyan" "$(at 546 400) $red" \
  "$(at 186 400) $black" "$(at 553 400) $black" ||
  { cat "$work/stderr" 2>/dev/null; exit 1; }
echo "chart shown"

xdotool type --delay 40 "$(printf 'xn\r')"
wait_for_screen 30 "$work/menu2.png" x -- "$(at 130 13) $red" "$(at 180 400) $black" ||
  { cat "$work/stderr" 2>/dev/null; exit 1; }
xdotool key ctrl+u
xdotool type --delay 40 "$(printf '3\r')"
for _ in $(seq 100); do
  [ -s "$work/status" ] && break
  sleep 0.1
done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || {
  echo "status: $(cat "$work/status" 2>/dev/null)"
  cat "$work/stderr"
  exit 1
}
# (A sound library may have said something as the device opened.)
if grep -q 'sixel' "$work/stderr"; then
  echo "graf said: $(cat "$work/stderr")"
  exit 1
fi
echo "status 0"

source "$source_dir/tests/e2e/lib/session_checks.sh"
probe="${GRAF_TUNE_PROBE:?the tone probe}"
replay_like "$work/session.keys" "$work/replay" "$work"
# (The run ends while the second tune plays, which cuts its last tone short.)
same_tones "$work/sound.wav" "$work/replay/sound.wav" cut
echo "the xterm session replayed: $(grep -c '^[0-9]' "$work/session.keys") events"
