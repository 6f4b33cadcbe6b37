#!/usr/bin/env bash
# The headless program with no keys to come: it shows the banner, the tune plays out on
# the virtual clock and the program ends. The --wav recording holds the tune's three
# tones at their pitches, each for its tick count to the sample; then the same for the bell.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/tones.sh"
probe="${GRAF_TUNE_PROBE:-$(dirname "$graf")/tests/graf_tune_probe}"
cd "$work"

"$graf" --headless --wav tune.wav </dev/null
check_tones wav "$welcome_tune" tune.wav

# The error handler's bell, with the input ending at its key: the bell's 146 ticks of
# 800 Hz are all in the recording, after the tune, although nothing waits for them.
printf '%31s2\rnosuch\r' | "$graf" --headless --wav bell.wav >/dev/null
check_tones bell "$welcome_tune 800.3:146" bell.wav
