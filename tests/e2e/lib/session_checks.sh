# Sourced by the session scripts: a recorded run replayed headless must leave what the
# original left. Needs $graf, $work and ImageMagick's compare.

# same_picture A.png B.png: the two pictures have the same pixels.
same_picture() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differing" = "0" ] || { echo "$1 and $2 differ in $differing pixels"; return 1; }
}

# same_tones A.wav B.wav: the recordings hold the same tones, each to the sample. A run on
# a real sound device records only while something sounds, so its silences are shorter.
# (A tone that the end of a run cuts short is not compared: the device plays up to a
# buffer ahead of the clock the log keeps, so such a tone may differ by that much.)
same_tones() {
  "$probe" measure "$1" >"$work/a.tones"
  "$probe" measure "$2" >"$work/b.tones"
  paste "$work/a.tones" "$work/b.tones" | awk '
    { n++; if (NF != 10 || ($3 - $8)^2 > 1 || ($4 - $9)^2 > 0.25) {
        printf "tone %d: %s Hz for %s samples, then %s Hz for %s\n", n, $4, $3, $9, $8; bad = 1 } }
    END { if (n == 0) { print "no tones"; bad = 1 }
          if (bad) exit 1; printf "%d tones the same\n", n }'
}

# replay_like LOG DIR ORIGINAL_DIR FILE...: replays LOG headless in DIR (made afresh) with
# a snapshot and a recording, and checks that each FILE it saved is the original's, byte
# for byte, and the snapshot the original's, pixel for pixel.
replay_like() {
  local log="$1" dir="$2" original="$3" file
  shift 3
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && "$graf" --replay "$log" --snapshot shot.png --wav sound.wav >stdout 2>stderr) || {
    echo "replay of $log failed:"
    cat "$dir/stderr"
    return 1
  }
  for file in "$@"; do
    cmp "$original/$file" "$dir/$file" || { echo "replayed $file differs"; return 1; }
  done
  same_picture "$original/shot.png" "$dir/shot.png"
}
