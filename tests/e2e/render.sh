#!/usr/bin/env bash
# Graph files drawn without keys: --render writes each chart as the interactive chart's
# snapshot shows it, names each graph that failed on one line, and exits 1 if any did.
# A graph named on the command line is drawn after the banner's key; --dir is drive C:.
# needs: png
source "$2/tests/e2e/lib/common.sh"
cd "$work"
mkdir graphs pictures
printf ' 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' >graphs/demo.grf
printf ' 2 \r\n"Praha, Brno"\r\n 7.5 \r\nOstrava\r\n 30 \r\n' >graphs/other.grf

status=0
"$graf" --render graphs/demo.grf graphs/missing.grf graphs/other.grf --out pictures \
  2>stderr || status=$?
[ "$status" = 1 ] || { echo "--render with a missing graph exited $status, not 1"; exit 1; }
[ "$(cat stderr)" = "graphs/missing.grf: File not found" ] ||
  { echo "unexpected standard error:"; cat stderr; exit 1; }
[ "$(ls pictures)" = "$(printf 'demo.png\nother.png')" ] || { echo "pictures: $(ls pictures)"; exit 1; }

# The banner flushes 30 keys and waits for one: one key past the flush draws the graph,
# and the end of the input at the chart's wait leaves it on the last screen.
for name in demo other; do
  printf '%31s' '' | "$graf" --headless --snapshot "$name-interactive.png" "graphs/$name.grf"
  differ=$(compare -metric AE "pictures/$name.png" "$name-interactive.png" null: 2>&1) || true
  [ "$differ" = "0" ] || { echo "$name: $differ pixels differ from the interactive chart"; exit 1; }
done
bar=$(convert pictures/demo.png -crop 1x1+100+300 -depth 8 txt:- | sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p')
[ "$bar" = "#00AA00" ] || { echo "no green first bar in demo.png: $bar"; exit 1; }

# A graph in a folder that does not exist is a failure like any other.
status=0
"$graf" --render nofolder/demo.grf 2>stderr || status=$?
[ "$status" = 1 ] && [ "$(cat stderr)" = "nofolder/demo.grf: Path not found" ] ||
  { echo "missing folder: status $status, $(cat stderr)"; exit 1; }

# Beside each graph without --out; all well is status 0.
"$graf" --render graphs/demo.grf
[ -s graphs/demo.png ] || { echo "no demo.png beside the graph"; exit 1; }

# A name cannot drive the terminal: control characters are shown escaped (the graph is
# missing: any host path is taken, and this one opens nothing).
status=0
"$graf" --render "$(printf 'bad\033]0;x\a.grf')" 2>stderr || status=$?
[ "$status" = 1 ] && [ "$(cat stderr)" = 'bad\x1B]0;x\x07.grf: File not found' ] ||
  { echo "escaped name: status $status, $(cat -v stderr)"; exit 1; }

# Many graphs: a progress line when standard error is a terminal, none otherwise.
mkdir many
for i in $(seq 12); do cp graphs/demo.grf "many/g$i.grf"; done
"$graf" --render many/*.grf 2>stderr
[ ! -s stderr ] || { echo "progress on a file:"; cat stderr; exit 1; }
if command -v script >/dev/null; then
  script -qec "$(printf '%q ' "$graf" --render) many/*.grf" /dev/null >tty.txt
  grep -q 'graf: rendered 12 of 12' tty.txt || { echo "no progress on a terminal:"; cat -v tty.txt; exit 1; }
fi

# --dir: a graph saved headless lands in that directory.
mkdir saved
printf '%31s1\r1\rjedna\r4\r%30sxa\rnovy\r' | "$graf" --headless --dir saved
[ -s saved/novy.grf ] || { echo "--dir: no saved/novy.grf"; ls -R; exit 1; }
echo "render ok"
