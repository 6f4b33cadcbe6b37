#!/usr/bin/env bash
# needs: window
# timeout: 120
# A session kept from the window: the worked example typed with real X keys under --record,
# --wav and --snapshot, with Print Screen at the chart, then replayed headless. The replay
# saves the same graph and picture bytes, ends on the same pixels and plays the same
# tones; replayed again it is the same to the byte.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/xvfb.sh"
source "$source_dir/tests/e2e/lib/session_checks.sh"
probe="${GRAF_TUNE_PROBE:?the tone probe}"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mkdir "$work/original"
cd "$work/original"

# The chart the keys below make, as the renderer draws it: the screen to wait for.
printf ' 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' >"$work/demo.grf"
"$graf" --render "$work/demo.grf" >/dev/null

start_xvfb "$work"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
"$graf" --window --record session.keys --wav shot.wav --snapshot shot.png \
  >"$work/stdout" 2>"$work/stderr" &
graf_pid=$!

red='#AA0000'
black='#000000'
menu_pixels=("130 13 $red" "128 13 $black" "132 4 $red" "2 52 $red" "4 59 $black" "4 60 $red"
  "416 6 $black")
wait_for_screen 30 menu.png space -- "${menu_pixels[@]}" || { cat "$work/stderr"; exit 1; }

# wait_for_chart: until the window shows the rendered chart, pixel for pixel.
wait_for_chart() {
  local deadline=$((SECONDS + 30))
  until import -window root "$work/chart-shot.png" 2>/dev/null &&
    same_picture "$work/chart-shot.png" "$work/demo.png" >/dev/null; do
    ((SECONDS < deadline)) || { echo "the chart did not show"; return 1; }
    sleep 0.2
  done
}

xdotool key 1 Return 3 Return
xdotool type --delay 30 jedna
xdotool key Return
xdotool type --delay 30 dva
xdotool key Return
xdotool type --delay 30 tri
xdotool key Return 1 0 Return 2 0 Return 5 Return
wait_for_chart
# Print Screen saves graf-0001.png; the replay saves the same picture.
xdotool key Print
until [ -s graf-0001.png ]; do sleep 0.1; done
xdotool key x
sleep 0.3
xdotool key a Return
xdotool type --delay 30 demo
xdotool key Return
wait_for_screen 30 menu.png space -- "${menu_pixels[@]}" || { cat "$work/stderr"; exit 1; }
# The menu shows while the tune still plays; the user reads it until the tune is over
# (785 ticks, 1.35 s), so that no tone is cut short by the end.
sleep 1.5
xdotool key 3 Return
wait_for_graf_end 10 "3 and Enter"
[ "$graf_status" -eq 0 ] || { echo "exit status $graf_status"; cat "$work/stderr"; exit 1; }
cmp demo.grf "$work/demo.grf"
mv shot.wav sound.wav
log="$work/original/session.keys"
echo "recorded: $(grep -c '^[0-9]' "$log") events, $(wc -c <"$log") bytes"

replay_like "$log" "$work/replay" "$work/original" demo.grf graf-0001.png
same_tones "$work/original/sound.wav" "$work/replay/sound.wav"
replay_like "$log" "$work/again" "$work/replay" demo.grf
cmp "$work/replay/sound.wav" "$work/again/sound.wav"

# Watched in the window, the replay keeps the recorded pace: it takes at least the
# session's real time, and leaves the same graph, picture and last screen.
mkdir "$work/watched"
cd "$work/watched"
started=$SECONDS
timeout 60 "$graf" --replay "$log" --window --snapshot shot.png >/dev/null 2>"$work/watched.err" ||
  { echo "the watched replay failed"; cat "$work/watched.err"; exit 1; }
real_s=$(awk '$5 == "end" { print int($4 / 1000) }' "$log")
((SECONDS - started >= real_s)) || { echo "the watched replay took less than the session's ${real_s} s"; exit 1; }
cmp demo.grf "$work/original/demo.grf"
cmp graf-0001.png "$work/original/graf-0001.png"
same_picture shot.png "$work/original/shot.png"

# Ended from outside, a watched replay ends as any run does: SIGTERM's status, and no word
# about the rest of the log.
mkdir "$work/ended"
cd "$work/ended"
"$graf" --replay "$log" --window >/dev/null 2>"$work/ended.err" &
graf_pid=$!
wait_for_screen 30 menu.png "" -- "${menu_pixels[@]}" || { cat "$work/ended.err"; exit 1; }
kill -TERM "$graf_pid"
wait_for_graf_end 10 "SIGTERM"
[ "$graf_status" -eq 143 ] && [ ! -s "$work/ended.err" ] ||
  { echo "the watched replay after SIGTERM: status $graf_status, $(cat "$work/ended.err")"; exit 1; }
keep_session worked_example "$work/original" demo.grf graf-0001.png
echo "window session replayed"
