#!/usr/bin/env bash
# needs: window
# The program in a real window with SDL's disk audio driver as its sound device: the
# device's own recording holds the tune's three tones at their pitches, each for its tick
# count to the sample, and so does the --wav recording made beside it.
source "$2/tests/e2e/lib/common.sh"
probe="${GRAF_TUNE_PROBE:-$(dirname "$graf")/tests/graf_tune_probe}"
source "$source_dir/tests/e2e/lib/xvfb.sh"
source "$source_dir/tests/e2e/lib/tones.sh"
cd "$work"
# Under the sanitizer build, the X and D-Bus libraries that SDL loads and unloads leave
# allocations no stack can name; leaks of the program itself are caught by the unit tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_xvfb "$work"
# The disk device keeps real time, as a sound card does: the recording thread of --wav is
# sized for that, not for a device that asks for samples as fast as they can be made.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/device.raw" \
  "$graf" --wav "$work/tune.wav" >"$work/stdout" 2>"$work/stderr" &
graf_pid=$!
wait_for_screen 30 banner.png "" -- "163 6 #AA0000" || { cat "$work/stderr"; exit 1; }
# The disk device writes in real time from when it opens, just before the banner: once it
# holds 2.5 s of 16-bit mono samples the 1.8 s tune is over, however slow the machine.
for _ in $(seq 600); do
  [ "$(stat -c %s "$work/device.raw" 2>/dev/null || echo 0)" -ge $((48000 * 2 * 5 / 2)) ] && break
  sleep 0.05
done
xdotool key space
wait_for_screen 30 menu.png space -- "130 13 #AA0000" || { cat "$work/stderr"; exit 1; }
xdotool key 3 Return
wait "$graf_pid"
graf_pid=""

check_tones device "$welcome_tune" "$work/device.raw" 48000
check_tones wav "$welcome_tune" "$work/tune.wav"
