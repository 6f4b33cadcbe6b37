#!/usr/bin/env bash
# The real SDL audio path: the tune and the bell played through SDL's disk audio driver
# and, at the same time, into a WAV file. Both recordings must hold the same four tones,
# at their pitches and for their tick counts to the sample.
set -euo pipefail
probe="${GRAF_TUNE_PROBE:-$(dirname "$1")/../tests/graf_tune_probe}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

out=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk.raw" SDL_DISKAUDIODELAY=0 \
  "$probe" play --wav "$work/tune.wav" 2>"$work/stderr")
case "$out" in
  "device "*) rate=${out#device } ;;
  *) echo "no disk audio device: $out"; cat "$work/stderr"; exit 1 ;;
esac

check() {  # check NAME FILE [RAW_RATE]
  "$probe" measure "${@:2}" >"$work/$1.tones"
  awk -v name="$1" '
    BEGIN { split("1047.6 1047.6 1570.0 800.3", hz, " "); split("130 130 525 146", ticks, " ") }
    { n++; rate = $5
      want = ticks[n] * 2048 * rate / 1193180
      if (n > 4 || ($4 - hz[n])^2 > 0.25 || ($3 - want)^2 > 1) {
        printf "%s: tone %d is %.3f Hz for %.2f samples; wanted %s Hz for %.2f\n", name, n, $4, $3, hz[n], want
        bad = 1 } }
    END { if (n != 4) { printf "%s: %d tones, wanted 4\n", name, n; bad = 1 }
          if (bad) exit 1; printf "%s: 4 tones as wanted\n", name }' "$work/$1.tones"
}
check disk "$work/disk.raw" "$rate"
check wav "$work/tune.wav"

# Without a device a real-time thread ticks instead: silent, but the timing and the WAV
# stay the same.
out=$(SDL_AUDIODRIVER=no_such_driver "$probe" play --wav "$work/thread.wav" 2>"$work/stderr")
case "$out" in
  "no-device "*) ;;
  *) echo "expected no device, got: $out"; exit 1 ;;
esac
check thread "$work/thread.wav"
