#!/usr/bin/env bash
# The headless program with no keys to come: it shows the banner, the tune plays out on
# the virtual clock and the program ends. The --wav recording holds the tune's three
# tones at their pitches, each for its tick count to the sample.
set -euo pipefail
graf="$1"
probe="${GRAF_TUNE_PROBE:-$(dirname "$1")/../tests/graf_tune_probe}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

"$graf" --headless --wav tune.wav </dev/null
"$probe" measure tune.wav >tones
awk '
  BEGIN { split("1047.6 1047.6 1570.0", hz, " "); split("130 130 525", ticks, " ") }
  { n++; rate = $5
    want = ticks[n] * 2048 * rate / 1193180
    if (n > 3 || ($4 - hz[n])^2 > 0.25 || ($3 - want)^2 > 1) {
      printf "tone %d is %.3f Hz for %.2f samples; wanted %s Hz for %.2f\n", n, $4, $3, hz[n], want
      bad = 1 } }
  END { if (n != 3) { printf "%d tones, wanted 3\n", n; bad = 1 }
        if (bad) exit 1; print "3 tones as wanted" }' tones
