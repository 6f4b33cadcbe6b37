#!/usr/bin/env bash
# graf.exe's sound through waveOut under Wine, on ALSA's null device: the device opens
# (no "running silent" line), its thread is the tick, and the --wav recording holds the
# welcome tune's three tones at their pitches, each for its tick count to the sample.
# Keys typed to the window reach the menu once the tune is over; Alt+F4 ends it.
# Arguments: graf.exe, the Linux graf (whose build has the tone probe).
set -euo pipefail
exe=$(realpath "$1")
linux=$(realpath "$2")
work=$(mktemp -d)
source "$(dirname "$0")/lib/wine_window.sh"
source "$(dirname "$0")/../e2e/lib/tones.sh"
trap 'stop_all; rm -rf "$work"' EXIT
need_tools
probe="$(dirname "$linux")/tests/graf_tune_probe"
[ -x "$probe" ] || { echo "no tone probe at $probe"; exit 77; }
start_xvfb

# ALSA's default device is its null device, for this test's programs only.
mkdir "$work/home"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/home/.asoundrc"
(cd "$work" && HOME="$work/home" exec wine "$exe" --scale 1 --wav tune.wav >"$work/stdout" 2>"$work/stderr") &
graf_pid=$!
wait_for_banner 60
wait_for_menu 60
close_and_wait 10
[ "$graf_status" = 0 ] || { echo "exit status $graf_status after the close"; cat "$work/stderr"; exit 1; }
! grep -q 'running silent' "$work/stderr" || { echo "no waveOut device opened:"; cat "$work/stderr"; exit 1; }
check_tones window "$welcome_tune" "$work/tune.wav"
echo "Windows sound ok"
