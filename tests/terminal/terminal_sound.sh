#!/usr/bin/env bash
# needs: window
# needs: tmux
# timeout: 90
# graf --terminal in a build with the window plays through the sound device as the window
# does (SDL's disk audio driver stands for the card): the device's recording and the
# --wav one hold the tune's three tones, and what the driver says stays off the terminal.
source "$2/tests/e2e/lib/common.sh"
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
probe="${GRAF_TUNE_PROBE:-$(dirname "$graf")/tests/graf_tune_probe}"
source "$source_dir/tests/e2e/lib/tmux.sh"
source "$source_dir/tests/e2e/lib/tones.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_tmux "$work"
fail() { echo "$1"; screen_text; exit 1; }

t send-keys "cd '$work' && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='$work/device.raw' '$graf' --terminal --wav tune.wav; echo STATUS=\$?" Enter
wait_for_text 20 'WELCOME' >/dev/null
# The disk device writes in real time from when it opens: once it holds 2.5 s of 16-bit
# mono samples the 1.8 s tune is over, however slow the machine.
for _ in $(seq 600); do
  [ "$(stat -c %s "$work/device.raw" 2>/dev/null || echo 0)" -ge $((48000 * 2 * 5 / 2)) ] && break
  sleep 0.05
done
[ -s "$work/device.raw" ] || fail "the sound device was not opened"
past_banner
t send-keys 3 Enter
wait_for_text 10 '^STATUS=0$' >/dev/null || fail "no status 0"
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"

# Nothing the driver said as the device opened reaches the terminal.
! screen_text | grep -q 'audio driver' || fail "the driver's notice reached the terminal"

check_tones device "$welcome_tune" "$work/device.raw" 48000
check_tones wav "$welcome_tune" "$work/tune.wav"
