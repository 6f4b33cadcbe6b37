#!/usr/bin/env bash
# needs: png
# Key logs that do not fit the run: a key past the run's end, an unknown event, another
# version, a line cut short, a 10 MB line, a log that ends too soon, counts and ticks of
# another run. Each replay ends with one line naming the log's line and what the program
# was doing, and status 1; the old graph stays unless the run got as far as saving it. A
# log or GIF that cannot be written is one line and status 1.
source "$2/tests/e2e/lib/common.sh"
cd "$work"
good="$source_dir/tests/sessions/worked_example/session.keys"
lines=$(wc -l <"$good")
# line_of EVENT: the number of the first line with that event (the log may be recorded
# again, so no number is written here).
line_of() { grep -n " $1\$" "$good" | head -n1 | cut -d: -f1; }

# bad_log NAME EXPECTED-REGEX [saved]: replays NAME.keys; one line matching, status 1. The
# old demo.grf stays, unless the run got as far as saving the new one ("saved").
bad_log() {
  local name="$1" want="$2" saved="${3:-}" status=0
  rm -rf "$work/run" && mkdir "$work/run"
  printf 'old graph\r\n' >"$work/run/demo.grf"
  (cd "$work/run" && "$graf" --replay "$work/$name.keys" --snapshot shot.png >stdout 2>stderr) ||
    status=$?
  [ "$status" -eq 1 ] || { echo "$name: status $status, not 1"; cat "$work/run/stderr"; exit 1; }
  # (Print Screen's note of the picture it saved at the chart is the run's own.)
  grep -v '^graf: screen saved to ' "$work/run/stderr" >"$work/run/lines" || true
  [ "$(wc -l <"$work/run/lines")" -eq 1 ] || { echo "$name: not one line:"; cat "$work/run/stderr"; exit 1; }
  grep -qE -- "$want" "$work/run/lines" || { echo "$name: $(cat "$work/run/lines")"; echo "  wanted: $want"; exit 1; }
  if [ -n "$saved" ]; then
    cmp "$work/run/demo.grf" "$source_dir/tests/sessions/worked_example/demo.grf"
  else
    [ "$(cat "$work/run/demo.grf")" = $'old graph\r' ] || { echo "$name: the old graph changed"; exit 1; }
  fi
  echo "$name: $(cat "$work/run/lines")"
}

# A key after the run ended (menu 3).
{ cat "$good"; echo "0 0 2900 5000 char z"; } >past_end.keys
bad_log past_end "past_end.keys line $((lines + 1)) \\(char z\\): the log goes on after the run's end" saved

# An event this version does not know, in the middle of the entry.
sed '20s/.*/2 1 912 1566 frob/' "$good" >unknown.keys
bad_log unknown 'unknown.keys line 20: unknown event "frob"; the program was looking for a key'

# Another version of the format: refused before the run.
sed '1s/.*/graf key log 2/' "$good" >version.keys
bad_log version 'version.keys line 1: key log version 2 is not one this graf reads \(1\)'
[ ! -e "$work/run/shot.png" ] || { echo "version: a run was started"; exit 1; }

# Cut in the middle of a line, before the Enter that would save the graph: the old graph
# stays, and the run's last screen is still written.
name_end=$(line_of "char o")
head -n "$name_end" "$good" >truncated.keys
printf '2 1 13' >>truncated.keys
bad_log truncated "truncated.keys line $((name_end + 1)): the line ends before its event"
[ -s "$work/run/shot.png" ] || { echo "truncated: no snapshot"; exit 1; }

# A line of 10 MB, read without holding it.
{ head -n 20 "$good"; head -c 10000000 /dev/zero | tr '\0' 7; echo; tail -n +21 "$good"; } >long.keys
bad_log long 'long.keys line 21: the line is longer than 256 bytes'

# A log that is not there, or is a folder.
for missing in "$work/no.keys" "$work"; do
  status=0
  "$graf" --replay "$missing" >/dev/null 2>"$work/missing.err" || status=$?
  [ "$status" -eq 1 ] && [ "$(wc -l <"$work/missing.err")" -eq 1 ] &&
    grep -q "^graf: cannot read $missing: " "$work/missing.err" ||
    { echo "$missing: status $status, $(cat "$work/missing.err")"; exit 1; }
done

# A device that never ends is not read for ever.
status=0
"$graf" --replay /dev/zero >/dev/null 2>"$work/zero.err" || status=$?
[ "$status" -eq 1 ] && [ "$(cat "$work/zero.err")" = "graf: /dev/zero line 1: the log goes on past 64 MB" ] ||
  { echo "/dev/zero: status $status, $(cat "$work/zero.err")"; exit 1; }

# A log that ends before the run does (its last lines lost).
head -n 30 "$good" >short.keys
bad_log short 'short.keys: the log ends here, but the run goes on; the program was (looking|waiting) for a key'

# The counts of another run: Print Screen, and so the chart's key after it, come while the
# chart still throws keys away, so the keys after it answer other questions until one
# does not fit. (More empty looks where the program waits would fit: it looks again each
# time it wakes.)
picture=$(line_of "picture")
sed "${picture}s/^[0-9]* /3 /" "$good" >counts.keys
bad_log counts 'counts.keys line [0-9]+ \([a-z0-9 ]+\): the log has no key here'

# A key logged earlier than the run can come to it (a log from the real clock may be up
# to 64 ticks late, not more).
answer=$(line_of "char a")
awk -v n="$answer" 'NR == n { $3 = 100 } { print }' "$good" >early.keys
bad_log early "early.keys line $answer \\(char a\\): the run was already at tick [0-9]+, past the line.s tick 100"
# A key log or a GIF that cannot be written: one line each, status 1 (a build without
# GIF pictures says so instead, with status 2, before the run).
status=0
"$graf" --headless --record "$work/nowhere/s.keys" </dev/null >/dev/null 2>"$work/record.err" || status=$?
[ "$status" -eq 1 ] && [ "$(cat "$work/record.err")" = "graf: cannot write $work/nowhere/s.keys: No such file or directory" ] ||
  { echo "an unwritable log: status $status, $(cat "$work/record.err")"; exit 1; }
status=0
"$graf" --replay "$good" --gif "$work/nowhere/s.gif" >/dev/null 2>"$work/gif.err" || status=$?
grep -v '^graf: screen saved to ' "$work/gif.err" >"$work/gif.lines" || true
[ "$status" -eq 2 ] && grep -q 'no GIF' "$work/gif.lines" ||
  { [ "$status" -eq 1 ] && [ "$(cat "$work/gif.lines")" = "graf: cannot write $work/nowhere/s.gif: No such file or directory" ]; } ||
  { echo "an unwritable GIF: status $status, $(cat "$work/gif.err")"; exit 1; }
echo "bad key logs ok"
