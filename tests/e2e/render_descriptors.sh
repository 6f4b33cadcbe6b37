#!/usr/bin/env bash
# --render within a low descriptor limit: at ulimit -n 7 to 12, 2,000 graphs of which 100
# cannot be drawn give every drawable picture, new or over an old one, and exactly the
# lines of the others, as with no limit, whatever --jobs asks for; at 40, where pictures
# wait for their batch's sync, the waiting ones stay within the limit too. Where not one descriptor is left, the graph's
# line says so ("Too many files", the numbered error a load meets), and a picture that
# cannot be made gives the system's reason.
# needs: png
# timeout: 180
source "$2/tests/e2e/lib/common.sh"
cd "$work"
if ldd "$graf" | grep -q 'libasan\|libubsan'; then
  echo "a sanitizer's runtime holds descriptors of its own: the limits here are too low for it"
  exit 77
fi
fail() { echo "$*"; exit 1; }

mkdir graphs
for i in $(seq 2000); do
  if ((i % 20 == 7)); then
    : >"graphs/g$i.grf"  # empty: "Input past end of file"
  else
    printf ' 3 \r\njedna\r\n %d \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' "$i" >"graphs/g$i.grf"
  fi
done
want_lines=$(for i in $(seq 7 20 2000); do echo "graphs/g$i.grf: Input past end of file"; done | sort)
[ "$(wc -l <<<"$want_lines")" = 100 ] || fail "the fixture has not 100 empty graphs"
drawable=1900

# The process's own descriptors (standard streams, the signals' pipe) are what they are:
# each limit is run with nothing else open, as from a shell (ctest hands its scripts more).
alone() {  # LIMIT COMMAND...: run with only the standard streams open, under ulimit -n LIMIT
  local fd
  for fd in $(ls /proc/$BASHPID/fd); do
    ((fd > 2)) && eval "exec $fd>&-"
  done
  ulimit -n "$1"
  shift
  exec "$@"
}
for limit in 7 8 9 10 11 12 40; do
  rm -rf out
  mkdir out
  # The second run puts its pictures over the first's.
  for jobs in "" 4; do
    status=0
    (alone "$limit" "$graf" --render graphs/*.grf --out out ${jobs:+--jobs $jobs}) \
      2>stderr </dev/null >/dev/null || status=$?
    what="ulimit -n $limit${jobs:+, --jobs $jobs}"
    [ "$status" = 1 ] || fail "$what: status $status"
    [ "$(sort stderr)" = "$want_lines" ] || fail "$what: lines other than the empty graphs': $(sort stderr | grep -v 'Input past end' | head -3)"
    drawn=$(find out -name '*.png' | wc -l)
    [ "$drawn" = $drawable ] || fail "$what: $drawn pictures, not $drawable"
    echo "$what: all $drawable pictures, the 100 lines of the empty graphs"
  done
done

# No descriptor for the graph, then none for its picture.
printf ' 1 \r\nx\r\n 1 \r\n' >a.grf
status=0
(alone 5 "$graf" --render a.grf) 2>stderr </dev/null >/dev/null || status=$?
[ "$status" = 1 ] && [ "$(cat stderr)" = "a.grf: Too many files" ] ||
  fail "ulimit -n 5: status $status, $(cat stderr)"
status=0
(alone 6 "$graf" --render a.grf) 2>stderr </dev/null >/dev/null || status=$?
[ "$status" = 1 ] && [ "$(cat stderr)" = "a.grf: cannot write a.png: Too many open files" ] ||
  fail "ulimit -n 6: status $status, $(cat stderr)"
[ ! -e a.png ] || fail "ulimit -n 6 left a.png"
echo "no descriptor left: 'Too many files' for the graph, the system's reason for the picture"
