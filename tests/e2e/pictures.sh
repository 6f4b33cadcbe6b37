#!/usr/bin/env bash
# Pictures and recordings are whole or untouched, with the built program:
# - past a file-size limit (ulimit -f 1) --render and --snapshot keep the old picture,
#   say why in one line and end with status 1; a WAV cut short the same;
# - --render under SIGTERM, SIGINT, SIGHUP ends with 128 + N, every picture whole,
#   nothing stray; with its standard error closed early (| head -n 1) it still draws
#   the rest and ends with 1;
# - --render never writes a picture over a graph of the run or over another graph's
#   picture, and draws the others; two processes drawing to one name never mix;
# - --jobs gives the very bytes and the very lines, in the same order, as one job;
# - names holding ESC, U+009B and a raw 0x9B reach no message raw;
# - a run killed by SIGUSR1 leaves the old WAV and, beside it, the recording so far with
#   a header that covers its samples.
# needs: png
# timeout: 120
set -euo pipefail
graf="$1"
source "$2/tests/e2e/lib/fed.sh"
work=$(mktemp -d)
trap '[ -n "$fed_pid" ] && kill -9 "$fed_pid" 2>/dev/null; [ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
cd "$work"

fail() { echo "$*"; exit 1; }
graph() { printf ' 2 \r\njedna\r\n %d \r\ndva\r\n 20 \r\n' "$2" >"$1"; }
# A whole PNG ends with its IEND chunk.
whole_png() { [ "$(tail -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 49454e44ae426082 ]; }
stray() { find "$work" -name '.graf-*'; }

graph g.grf 10
printf 'old picture' >g.png

# Past a size limit: the old picture stays, one line with the system's reason, status 1.
status=0
(ulimit -f 1; exec "$graf" --render g.grf) 2>stderr || status=$?
[ "$status" = 1 ] || fail "--render past the size limit: status $status"
[ "$(cat stderr)" = "g.grf: cannot write g.png: File too large" ] ||
  fail "--render past the size limit said: $(cat stderr)"
[ "$(cat g.png)" = "old picture" ] || fail "--render past the size limit changed g.png"

printf 'old snapshot' >shot.png
status=0
printf '%31s' | (ulimit -f 1; exec "$graf" --headless --snapshot shot.png g.grf) 2>stderr ||
  status=$?
[ "$status" = 1 ] || fail "--snapshot past the size limit: status $status"
[ "$(cat stderr)" = "graf: cannot write shot.png: File too large" ] ||
  fail "--snapshot past the size limit said: $(cat stderr)"
[ "$(cat shot.png)" = "old snapshot" ] || fail "--snapshot past the size limit changed shot.png"

# The tune's recording is larger than 32 KB.
printf 'old recording' >tune.wav
status=0
(ulimit -f 32; exec "$graf" --headless --wav tune.wav </dev/null) 2>stderr || status=$?
[ "$status" = 1 ] || fail "--wav past the size limit: status $status"
[ "$(cat stderr)" = "graf: cannot write tune.wav: File too large" ] ||
  fail "--wav past the size limit said: $(cat stderr)"
[ "$(cat tune.wav)" = "old recording" ] || fail "--wav past the size limit changed tune.wav"
[ -z "$(stray)" ] || fail "stray files after the size limits: $(stray)"
echo "size limits: old files kept, one line each, status 1"

# SIGTERM, SIGINT and SIGHUP while many graphs are drawn over old pictures, by one job
# and by more.
mkdir many
for i in $(seq 3000); do graph "many/g$i.grf" "$i"; done
for run in "TERM 1" "TERM 4" "INT 2" "HUP 3"; do
  read -r signal jobs <<<"$run"
  want=$((128 + $(kill -l "$signal")))
  for i in $(seq 3000); do printf 'old' >"many/g$i.png"; done
  env --default-signal=INT,TERM,HUP "$graf" --render many/*.grf --jobs "$jobs" 2>stderr &
  pid=$!
  deadline=$((SECONDS + 30))
  until [ "$(find many -name '*.png' -size +1k | head -n 20 | wc -l)" = 20 ]; do
    ((SECONDS < deadline)) || fail "--render drew nothing within 30 s"
    sleep 0.01
  done
  kill -s "$signal" "$pid"
  status=0
  wait "$pid" || status=$?
  [ "$status" = "$want" ] || fail "--render --jobs $jobs, SIG$signal: status $status, not $want"
  [ ! -s stderr ] || fail "--render --jobs $jobs, SIG$signal said: $(cat stderr)"
  drawn=0
  for png in $(find many -name '*.png' ! -size 3c); do
    whole_png "$png" || fail "$png is broken after SIG$signal"
    drawn=$((drawn + 1))
  done
  ((drawn < 3000)) || fail "SIG$signal came too late to test anything"
  [ -z "$(stray)" ] || fail "stray files after SIG$signal: $(stray)"
  echo "SIG$signal, --jobs $jobs: status $status, $drawn pictures whole, the others old"
done

# Standard error closed after its first line: the rest is still drawn.
mkdir closed
for i in $(seq 2000); do : >"closed/m$i.grf"; done
graph closed/zz.grf 5
set +o pipefail
"$graf" --render closed/*.grf 2>&1 | head -n 1 >first
status=${PIPESTATUS[0]}
set -o pipefail
[ "$status" = 1 ] || fail "--render | head -n 1: status $status, not 1"
[ "$(cat first)" = "closed/m1.grf: Input past end of file" ] || fail "first line: $(cat first)"
whole_png closed/zz.png || fail "--render | head -n 1 did not draw the last graph"
echo "standard error closed early: status 1, the last graph drawn"

# A picture that would overwrite a graph of the run, or another graph's picture.
mkdir -p a b out
graph a/g.grf 10
graph b/g.grf 30
graph chart.png 5
cp chart.png chart.before
status=0
"$graf" --render a/g.grf chart.png b/g.grf --out out 2>stderr || status=$?
[ "$status" = 1 ] || fail "clashing pictures: status $status, not 1"
[ "$(cat stderr)" = "b/g.grf: not drawn: its picture out/g.png is the picture of a/g.grf" ] ||
  fail "clashing pictures said: $(cat stderr)"
"$graf" --render a/g.grf --out a
cmp -s out/g.png a/g.png || fail "out/g.png is not a/g.grf's picture"
status=0
"$graf" --render chart.png g.grf 2>stderr || status=$?
[ "$status" = 1 ] || fail "a picture over its own graph: status $status, not 1"
[ "$(cat stderr)" = "chart.png: not drawn: its picture would overwrite the graph itself" ] ||
  fail "a picture over its own graph said: $(cat stderr)"
cmp -s chart.png chart.before || fail "chart.png, a graph, was overwritten"
whole_png g.png || fail "g.grf was not drawn beside the refused graph"
echo "refusals: one line each, status 1, the other graphs drawn"

# Two processes drawing to one name: the picture is always one of the two, whole.
mkdir two
"$graf" --render b/g.grf --out b
for round in $(seq 40); do
  "$graf" --render a/g.grf --out two &
  "$graf" --render b/g.grf --out two
  wait
  cmp -s two/g.png a/g.png || cmp -s two/g.png b/g.png || fail "round $round: a mixed picture"
done
[ -z "$(stray)" ] || fail "stray files after two processes: $(stray)"
echo "two processes, one name: 40 rounds, each picture one of the two"

# --jobs: the same bytes and the same lines in the same order as one job.
mkdir jobs jobs1 jobs4
for i in $(seq 120); do
  case $((i % 9)) in
    0) ;;
    4) : >"jobs/g$i.grf" ;;
    *) graph "jobs/g$i.grf" "$i" ;;
  esac
done
status1=0 status4=0
"$graf" --render jobs/g{1..120}.grf --out jobs1 --jobs 1 2>stderr1 || status1=$?
"$graf" --render jobs/g{1..120}.grf --out jobs4 --jobs 4 2>stderr4 || status4=$?
[ "$status1" = 1 ] && [ "$status4" = 1 ] || fail "--jobs: status $status1 and $status4"
[ "$(wc -l <stderr1)" = 26 ] || fail "one job said $(wc -l <stderr1) lines, not 26"
cmp -s stderr1 stderr4 || fail "--jobs 4 said other lines: $(diff stderr1 stderr4)"
[ "$(ls jobs1)" = "$(ls jobs4)" ] || fail "--jobs 4 wrote other pictures"
for png in jobs1/*.png; do cmp -s "$png" "jobs4/${png#jobs1/}" || fail "$png differs"; done
echo "--jobs 4: the same $(ls jobs1 | wc -l) pictures and $(wc -l <stderr1) lines as one job"

# Names holding ESC, U+009B (C2 9B) and a raw 0x9B, in every message that names a file.
odd=$(printf 'x\033[2J\302\2332J\233')
shown='x\x1B[2J\xC2\x9B2J\x9B'
graph "$odd.grf" 1
graph "$odd.png" 1
: >"$odd-empty.grf"
mkdir "$odd-dir"
"$graf" --render "$odd.grf" --out "$odd-dir" || fail "--render of a name holding ESC failed"
whole_png "$odd-dir/$odd.png" || fail "no picture of the graph whose name holds ESC"
: >all-messages
for run in "--render $odd-missing.grf" "--render $odd-empty.grf" "--render $odd.png" \
  "--render $odd.grf --out $odd-nowhere" "--render $odd.grf $odd-dir/$odd.grf --out $odd-dir" \
  "--headless --snapshot $odd-nowhere/s.png" "--headless --wav $odd-nowhere/s.wav" \
  "--headless --dir $odd-nowhere" "--frob$odd"; do
  read -ra args <<<"$run"
  status=0
  "$graf" "${args[@]}" </dev/null >/dev/null 2>stderr || status=$?
  [ "$status" != 0 ] || fail "graf $run: status 0"
  LC_ALL=C grep -q '[^ -~]' stderr && fail "graf $run printed raw bytes: $(od -c stderr)"
  grep -qF "$shown" stderr || fail "graf $run: no escaped name in: $(cat stderr)"
  cat stderr >>all-messages
done
grep -qF "$shown.grf: cannot write $shown-nowhere/$shown.png: No such file or directory" \
  all-messages || fail "no reason after cannot write: $(cat all-messages)"
echo "names with ESC and 0x9B: escaped in $(wc -l <all-messages) lines"

# Killed by a signal graf does not catch: the old WAV stays, and the recording so far is
# beside it with a header that tells its size.
mkdir usr1
cd usr1
printf 'old recording' >tune.wav
start_fed "$work/usr1" "$graf" --headless --wav tune.wav
feed '%31s' ' '
wait_for_read 20
kill -USR1 "$fed_pid"
wait_status 20
end_fed
[ "$fed_status" = 138 ] || fail "SIGUSR1: status $fed_status, not 138"
[ "$(cat tune.wav)" = "old recording" ] || fail "SIGUSR1 changed tune.wav"
partial=$(ls -A | grep '^\.graf-.*\.wav$') || fail "no recording left by SIGUSR1: $(ls -A)"
python3 - "$partial" <<'PY' || fail "the recording left by SIGUSR1 is not a valid WAV"
import struct, sys
data = open(sys.argv[1], "rb").read()
riff, data_size = struct.unpack_from("<I", data, 4)[0], struct.unpack_from("<I", data, 40)[0]
assert data[:4] == b"RIFF" and data[36:40] == b"data", data[:44]
assert riff == len(data) - 8 and data_size == len(data) - 44 and data_size > 48000, (riff, data_size, len(data))
print("SIGUSR1: %d bytes of samples, all covered by the header" % data_size)
PY
