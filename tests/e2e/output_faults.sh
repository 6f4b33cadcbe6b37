#!/usr/bin/env bash
# New files put in place under faults, with the built program and a preloaded shim
# (output_fault_shim.cpp) that strikes at one step of one file:
# - --render cut short by SIGTERM, SIGINT or SIGHUP once pictures are written, once their
#   data is synced, once some are renamed: status 128 + N, no line, every picture either
#   its old bytes or the whole new picture, nothing stray; after the sync nothing more
#   is renamed, so a signal at the first sync leaves every old picture;
# - a sync that fails (a delayed-allocation ENOSPC) or a close that fails (EIO), for
#   --render, --snapshot and --wav: the old file kept, one line with the system's reason,
#   status 1, nothing stray; the other pictures of the run still drawn.
# needs: png
# timeout: 120
source "$2/tests/e2e/lib/common.sh"
shim="${GRAF_OUTPUT_FAULT_SHIM:?the path of the shim library}"
cd "$work"
# A sanitizer build's runtime must come first among the preloaded libraries.
preload="$(ldd "$graf" | awk '/lib(asan|ubsan)/ {printf "%s ", $3}')$shim"

fail() { echo "$*"; exit 1; }
stray() { find "$work" -name '.graf-*'; }
graph() { printf ' 2 \r\njedna\r\n %d \r\ndva\r\n 20 \r\n' "$2" >"$1"; }
faulty() {  # FAULT COMMAND...: the command with the shim striking as FAULT says
  rm -f "$work/fault.log"
  env --default-signal=INT,TERM,HUP GRAF_TEST_FAULT="$1" GRAF_TEST_FAULT_LOG="$work/fault.log" \
    LD_PRELOAD="$preload" "${@:2}"
}

count=300
mkdir graphs reference
for i in $(seq $count); do graph "graphs/g$i.grf" "$i"; done
"$graf" --render graphs/*.grf --out reference

# Each: the signal, the step, the time it strikes, the jobs, and how many pictures may be
# new after it: "none", or "some".
while read -r signal step nth jobs new; do
  number=$(kill -l "$signal")
  rm -rf out
  mkdir out
  for i in $(seq $count); do printf 'old' >"out/g$i.png"; done
  status=0
  faulty "$step:$number:$nth" "$graf" --render graphs/*.grf --out out --jobs "$jobs" 2>stderr ||
    status=$?
  what="SIG$signal at $step #$nth, --jobs $jobs"
  [ -s fault.log ] || fail "$what: the step was never reached"
  [ "$status" = $((128 + number)) ] || fail "$what: status $status"
  [ ! -s stderr ] || fail "$what said: $(cat stderr)"
  placed=0
  for i in $(seq $count); do
    if cmp -s "out/g$i.png" "reference/g$i.png"; then
      placed=$((placed + 1))
    elif [ "$(cat "out/g$i.png")" != old ]; then
      fail "$what: out/g$i.png is neither the old file nor the new picture"
    fi
  done
  [ "$new" = some ] || [ "$placed" = 0 ] || fail "$what: $placed pictures renamed after the signal"
  ((placed < count)) || fail "$what: every picture was put in place after the signal"
  [ -z "$(stray)" ] || fail "$what: stray files: $(stray)"
  echo "$what: status $status, $placed new pictures, the others old"
done <<'CASES'
TERM written 40 1 some
INT written 40 4 some
HUP synced 1 1 none
TERM synced 1 4 none
TERM synced 3 3 some
INT renamed 30 1 some
HUP renamed 30 4 some
CASES

# A failing sync or close: the old file stays, one line, status 1.
printf 'old picture' >out/g1.png
while read -r step error reason; do
  for jobs in 1 3; do
    rm -f out/g2.png out/g3.png
    status=0
    faulty "$step:$error:1" "$graf" --render graphs/g1.grf graphs/g2.grf graphs/g3.grf --out out \
      --jobs $jobs 2>stderr || status=$?
    [ -s fault.log ] || fail "--render, $error at $step: never reached"
    [ "$status" = 1 ] || fail "--render, $error at $step: status $status"
    # The failing file is the first one made; with more jobs any of the three.
    lines=$(wc -l <stderr)
    [ "$lines" = 1 ] && grep -Eq "^graphs/g[123].grf: cannot write out/g[123].png: $reason\$" stderr ||
      fail "--render, $error at $step said: $(cat stderr)"
    failed=$(sed 's/^graphs\/\(g[123]\).*/\1/' stderr)
    for g in g1 g2 g3; do
      if [ "$g" = "$failed" ]; then
        if [ "$g" = g1 ]; then
          [ "$(cat out/g1.png)" = "old picture" ] || fail "--render, $error at $step: g1.png changed"
        else
          [ ! -e "out/$g.png" ] || fail "--render, $error at $step: a failed new $g.png exists"
        fi
      else
        cmp -s "out/$g.png" "reference/$g.png" || fail "--render, $error at $step: $g.png not drawn"
      fi
    done
    printf 'old picture' >out/g1.png
  done
  printf 'old snapshot' >shot.png
  status=0
  printf '%31s' | faulty "$step:$error:1" "$graf" --headless --snapshot shot.png graphs/g1.grf \
    2>stderr || status=$?
  [ "$status" = 1 ] && [ "$(cat stderr)" = "graf: cannot write shot.png: $reason" ] ||
    fail "--snapshot, $error at $step: status $status, $(cat stderr)"
  [ "$(cat shot.png)" = "old snapshot" ] || fail "--snapshot, $error at $step: shot.png changed"
  printf 'old recording' >tune.wav
  status=0
  faulty "$step:$error:1" "$graf" --headless --wav tune.wav </dev/null 2>stderr || status=$?
  [ "$status" = 1 ] && [ "$(cat stderr)" = "graf: cannot write tune.wav: $reason" ] ||
    fail "--wav, $error at $step: status $status, $(cat stderr)"
  [ "$(cat tune.wav)" = "old recording" ] || fail "--wav, $error at $step: tune.wav changed"
  [ -z "$(stray)" ] || fail "$error at $step: stray files: $(stray)"
  echo "$error at $step: the old picture, snapshot and recording kept, one line, status 1"
done <<'CASES'
synced ENOSPC No space left on device
closed EIO Input/output error
CASES
