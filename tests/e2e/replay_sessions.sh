#!/usr/bin/env bash
# needs: png
# The sessions kept in tests/sessions (recorded through the window and a terminal by
# tools/record-sessions) replayed headless: each saves the graphs it saved then, byte for
# byte, and ends on its last screen, pixel for pixel, with status 0. A replay re-recorded
# with --record gives the log's events back, and a replay is the same run every time.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/session_checks.sh"
cd "$work"
count=0
for kept in "$source_dir"/tests/sessions/*/; do
  name=$(basename "$kept")
  saved=()
  for file in "$kept"*; do
    case "$(basename "$file")" in session.keys | shot.png) ;; *) saved+=("$(basename "$file")") ;; esac
  done
  cp "$kept/shot.png" "$work/$name-shot.png"
  replay_like "$kept/session.keys" "$work/$name" "$kept" "${saved[@]}"
  # Recorded again, the replay's log holds the same events at the same checks (its ticks
  # may be a few later where the recorded run's sound device played ahead of its clock).
  (cd "$work/$name" && rm -f "${saved[@]}" && "$graf" --replay "$kept/session.keys" --record again.keys --wav again.wav >/dev/null 2>&1)
  diff <(grep '^[0-9]' "$kept/session.keys" | cut -d' ' -f1-2,5-) \
    <(grep '^[0-9]' "$work/$name/again.keys" | cut -d' ' -f1-2,5-) ||
    { echo "$name: the replay's own log differs"; exit 1; }
  cmp "$work/$name/sound.wav" "$work/$name/again.wav" || { echo "$name: another replay sounds otherwise"; exit 1; }
  echo "$name replayed"
  count=$((count + 1))
done
[ "$count" -ge 4 ] || { echo "only $count sessions kept"; exit 1; }
