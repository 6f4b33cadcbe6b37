#!/usr/bin/env bash
# needs: png
# The worked example's session (tests/sessions) as an animated GIF by --replay --gif, read
# back by an independent decoder (ImageMagick): its last frame is the run's last screen,
# the frame shown just before each of a few keys is the screen a replay cut off there
# ends on, pixel for pixel (but for the line editor's cursor, which the cut run's end
# takes away), and the delays add up to the run's time within 1/100 s.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/session_checks.sh"
command -v identify >/dev/null || { echo "ImageMagick is not installed: skipped"; exit 77; }
cd "$work"
log="$source_dir/tests/sessions/worked_example/session.keys"
status=0
"$graf" --replay "$log" --gif s.gif --snapshot last.png 2>stderr || status=$?
if [ "$status" -eq 2 ] && grep -q 'no GIF' stderr; then
  echo "this build writes no GIF pictures: skipped"
  exit 77
fi
[ "$status" -eq 0 ] || { cat stderr; exit 1; }
echo "the GIF: $(wc -c <s.gif) bytes, $(identify s.gif | wc -l) frames"

# The delays, and the time each frame starts at, in 1/100 s.
read -r -a delays <<<"$(identify -format '%T ' s.gif)"
starts=()
total=0
for delay in "${delays[@]}"; do
  starts+=("$total")
  total=$((total + delay))
done
end_tick=$(awk '$5 == "end" { print $3 }' "$log")
run_cs=$((end_tick * 2048 * 100 / 1193180))
((total - run_cs <= 1 && run_cs - total <= 1)) ||
  { echo "the delays add up to $total/100 s, the run took $run_cs/100 s"; exit 1; }

mkdir frames
convert s.gif -coalesce frames/f-%04d.png
same_picture "frames/f-$(printf %04d $((${#delays[@]} - 1))).png" last.png

# frame_at CS: the frame shown at time CS.
frame_at() {
  local i
  for ((i = ${#starts[@]} - 1; i > 0; i--)); do
    ((starts[i] <= $1)) && break
  done
  printf 'frames/f-%04d.png' "$i"
}
# same_but_cursor GIF-FRAME SNAPSHOT: the same pixels, but for one text cell where the
# frame shows the line editor's cursor: a replay cut off there ends the program, which
# takes the cursor away before the snapshot.
same_but_cursor() {
  local box
  box=$(convert "$1" "$2" -compose difference -composite -threshold 0 -format '%@' info:)
  [[ "$box" =~ ^8x16\+([0-9]+)\+([0-9]+)$ ]] &&
    ((BASH_REMATCH[1] % 8 == 0 && BASH_REMATCH[2] % 16 == 0)) && return 0
  same_picture "$1" "$2"
}
# The keys after the menu's choice, the count, the last value (the chart), the chart's
# key (the save question) and the name (the banner again).
checked=0
read -r -a enters <<<"$(grep -n ' code 13$' "$log" | cut -d: -f1 | tr '\n' ' ')"
chart_key=$(grep -n ' char x$' "$log" | head -n1 | cut -d: -f1)
for line in "${enters[0]}" "${enters[1]}" "${enters[7]}" "$chart_key" "${enters[9]}"; do
  head -n "$line" "$log" >cut.keys
  rm -f cut.png
  "$graf" --replay cut.keys --snapshot cut.png 2>/dev/null && { echo "a cut log replayed whole"; exit 1; }
  next_tick=$(sed -n "$((line + 1))p" "$log" | cut -d' ' -f3)
  shown=$(frame_at $((next_tick * 2048 * 100 / 1193180 - 1)))
  same_but_cursor "$shown" cut.png || { echo "after line $line of the log"; exit 1; }
  checked=$((checked + 1))
done
echo "$checked frames equal the replayed screens"
