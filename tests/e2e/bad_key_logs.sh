#!/usr/bin/env bash
# needs: png
# Key logs that do not fit the run: a key past the run's end, an unknown event, another
# version, a line cut short, a 10 MB line, a log that ends too soon, counts and ticks of
# another run. Each replay ends with one line naming the log's line and what the program
# was doing, and status 1; the old graph stays unless the run got as far as saving it.
source "$2/tests/e2e/lib/common.sh"
cd "$work"
good="$source_dir/tests/sessions/worked_example/session.keys"
lines=$(wc -l <"$good")

# bad_log NAME EXPECTED-REGEX [saved]: replays NAME.keys; one line matching, status 1. The
# old demo.grf stays, unless the run got as far as saving the new one ("saved").
bad_log() {
  local name="$1" want="$2" saved="${3:-}" status=0
  rm -rf "$work/run" && mkdir "$work/run"
  printf 'old graph\r\n' >"$work/run/demo.grf"
  (cd "$work/run" && "$graf" --replay "$work/$name.keys" --snapshot shot.png >stdout 2>stderr) ||
    status=$?
  [ "$status" -eq 1 ] || { echo "$name: status $status, not 1"; cat "$work/run/stderr"; exit 1; }
  [ "$(wc -l <"$work/run/stderr")" -eq 1 ] || { echo "$name: not one line:"; cat "$work/run/stderr"; exit 1; }
  grep -qE -- "$want" "$work/run/stderr" || { echo "$name: $(cat "$work/run/stderr")"; echo "  wanted: $want"; exit 1; }
  if [ -n "$saved" ]; then
    cmp "$work/run/demo.grf" "$source_dir/tests/sessions/worked_example/demo.grf"
  else
    [ "$(cat "$work/run/demo.grf")" = $'old graph\r' ] || { echo "$name: the old graph changed"; exit 1; }
  fi
  echo "$name: $(cat "$work/run/stderr")"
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
head -n 43 "$good" >truncated.keys
printf '2 1 13' >>truncated.keys
bad_log truncated 'truncated.keys line 44: the line ends before its event'
[ -s "$work/run/shot.png" ] || { echo "truncated: no snapshot"; exit 1; }

# A line of 10 MB, read without holding it.
{ head -n 20 "$good"; head -c 10000000 /dev/zero | tr '\0' 7; echo; tail -n +21 "$good"; } >long.keys
bad_log long 'long.keys line 21: the line is longer than 256 bytes'

# A log that ends before the run does (its last lines lost).
head -n 30 "$good" >short.keys
bad_log short 'short.keys: the log ends here, but the run goes on; the program was (looking|waiting) for a key'

# The counts of another run: the chart's key comes while the chart still throws keys away,
# so the keys after it answer other questions until one does not fit.
sed '37s/^31 /3 /' "$good" >counts.keys
bad_log counts 'counts.keys line [0-9]+ \([a-z0-9 ]+\): the log has no key here'

# A key logged earlier than the run can come to it.
sed '38s/ 1262 / 900 /' "$good" >early.keys
bad_log early 'early.keys line 38 \(char a\): the run was already at tick [0-9]+, past the line.s tick 900'
echo "bad key logs ok"
