# Sourced by the session scripts: a recorded run replayed headless must leave what the
# original left. Needs $graf, $work and ImageMagick's compare.

# same_picture A.png B.png: the two pictures have the same pixels.
same_picture() {
  local differing
  differing=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differing" = "0" ] || { echo "$1 and $2 differ in $differing pixels"; return 1; }
}

# same_tones A.wav B.wav [CUT]: the recordings hold the same tones, each as long within
# two samples (the tick grid rounds each end of a tone to a sample, and a run on a real
# sound device records only while something sounds, so its grid is shifted where its
# silences were shorter). With CUT, the run's end cut the last tone short where the
# device had got to, which is ahead of the clock the log keeps or, after a rest, behind
# it: that tone's pitch is compared, not its length.
same_tones() {
  "$probe" measure "$1" >"$work/a.tones"
  "$probe" measure "$2" >"$work/b.tones"
  paste "$work/a.tones" "$work/b.tones" | awk -v last="$(wc -l <"$work/a.tones")" -v cut="${3:-}" '
    { n++; slack = (cut != "" && n == last) ? 1e18 : 4
      if (NF != 10 || ($3 - $8)^2 > slack || ($4 - $9)^2 > 0.25) {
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

# keep_session NAME DIR FILE...: with SESSIONS_OUT set (tools/record-sessions), keeps the
# log DIR/session.keys, the snapshot and the files it saved as tests/sessions/NAME.
keep_session() {
  local name="$1" dir="$2" file
  shift 2
  [ -n "${SESSIONS_OUT:-}" ] || return 0
  rm -rf "${SESSIONS_OUT:?}/$name" && mkdir -p "$SESSIONS_OUT/$name"
  cp "$dir/session.keys" "$dir/shot.png" "$SESSIONS_OUT/$name/"
  for file in "$@"; do cp "$dir/$file" "$SESSIONS_OUT/$name/"; done
  echo "kept $SESSIONS_OUT/$name"
}
