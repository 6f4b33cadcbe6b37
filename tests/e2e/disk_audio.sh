#!/usr/bin/env bash
# needs: window
# The real SDL audio path: the tune and the bell played through SDL's disk audio driver
# and, at the same time, into a WAV file. Both recordings must hold the same four tones,
# at their pitches and for their tick counts to the sample.
source "$2/tests/e2e/lib/common.sh"
probe="${GRAF_TUNE_PROBE:-$(dirname "$graf")/tests/graf_tune_probe}"
source "$source_dir/tests/e2e/lib/tones.sh"

out=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/disk.raw" SDL_DISKAUDIODELAY=0 \
  "$probe" play --wav "$work/tune.wav" 2>"$work/stderr")
case "$out" in
  "device "*) rate=${out#device } ;;
  *) echo "no disk audio device: $out"; cat "$work/stderr"; exit 1 ;;
esac

# The tune's three tones and the bell.
tones="$welcome_tune 800.3:146"
check_tones disk "$tones" "$work/disk.raw" "$rate"
check_tones wav "$tones" "$work/tune.wav"

# With nothing recorded the device rests while nothing sounds, and the bell after a rest
# still lasts its ticks to the sample. This disk device is not paced, so one that kept
# running through the half second between tune and bell would write minutes of silence
# there (over 100 s here). A resting one writes a fraction of a second, more on a loaded
# machine, where the callbacks around the end of the rest write silence as fast as they
# can until the program's thread gets the device; ten seconds' worth tells them apart.
out=$(SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/rest.raw" SDL_DISKAUDIODELAY=0 \
  "$probe" play --rest-ms 500 2>"$work/stderr")
case "$out" in "device "*) ;; *) echo "no disk audio device: $out"; exit 1 ;; esac
check_tones rested "$tones" "$work/rest.raw" "$rate"
gap=$(python3 - "$work/rest.raw" <<'PY'
import array, sys
samples = array.array("h", open(sys.argv[1], "rb").read())
lit = [i for i, v in enumerate(samples) if v != 0]
print(max(b - a for a, b in zip(lit, lit[1:])))
PY
)
[ "$gap" -lt $((10 * rate)) ] || { echo "the device did not rest: $gap silent samples inside"; exit 1; }
[ ! -s "$work/stderr" ] || { echo "chatter on standard error:"; cat "$work/stderr"; exit 1; }

# Without a device a real-time thread ticks instead: silent, but the timing and the WAV
# stay the same.
out=$(SDL_AUDIODRIVER=no_such_driver "$probe" play --wav "$work/thread.wav" 2>"$work/stderr")
case "$out" in
  "no-device "*) ;;
  *) echo "expected no device, got: $out"; exit 1 ;;
esac
check_tones thread "$tones" "$work/thread.wav"
