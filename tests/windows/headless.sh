#!/usr/bin/env bash
# graf.exe under Wine, headless, beside the Linux program: the worked example entered
# and saved gives the same graph file byte for byte, the same bells on standard output
# and the same chart pixel for pixel when loaded back; --render draws the same picture
# and names a missing graph on one line with status 1; --dir is where a graph is saved;
# links that leave the start folder, and pipes, are refused as on Linux; a session kept on
# Linux replays to the same graph and screen, and --gif says this build has none.
# Arguments: graf.exe, the Linux graf. Needs wine and ImageMagick's compare.
source "$(dirname "$0")/lib/beside_linux.sh"
mkdir -p "$work/linux" "$work/windows"

# run SIDE ARGS...: the side's program in its own folder, standard input from $keys.
run() {
  local side="$1"
  shift
  if [ "$side" = windows ]; then
    (cd "$work/$side" && printf "$keys" | wine "$exe" "$@")
  else
    (cd "$work/$side" && printf "$keys" | "$linux" "$@")
  fi
}

same_pixels() {  # A.png B.png WHAT
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differ" = "0" ] || { echo "$3: $differ pixels differ from Linux"; exit 1; }
}

keys='%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r%30sxa\rdemo\r'
for side in linux windows; do
  run "$side" --headless --snapshot menu.png >"$work/$side/stdout"
done
cmp "$work/linux/demo.grf" "$work/windows/demo.grf" || { echo "demo.grf differs"; exit 1; }
[ "$(od -An -c "$work/windows/demo.grf" | tr -s ' ')" != "" ]
cmp "$work/linux/stdout" "$work/windows/stdout" || { echo "standard output differs"; exit 1; }
same_pixels "$work/linux/menu.png" "$work/windows/menu.png" "the banner after the save"

keys='%31s2\rDEMO\r'
for side in linux windows; do run "$side" --headless --snapshot chart.png; done
same_pixels "$work/linux/chart.png" "$work/windows/chart.png" "the loaded chart"
bar=$(convert "$work/windows/chart.png" -crop 1x1+100+300 -depth 8 txt:- |
  sed -n 's/.*\(#[0-9A-F]\{6\}\).*/\1/p')
[ "$bar" = "#00AA00" ] || { echo "no green first bar in the Windows chart: $bar"; exit 1; }

keys=''
for side in linux windows; do
  status=0
  run "$side" --render demo.grf missing.grf --out . 2>"$work/$side/stderr" || status=$?
  [ "$status" = 1 ] || { echo "$side: --render with a missing graph exited $status, not 1"; exit 1; }
done
# Windows text streams end their lines with CR LF.
[ "$(tr -d '\r' <"$work/windows/stderr")" = "missing.grf: File not found" ] ||
  { echo "unexpected standard error:"; cat "$work/windows/stderr"; exit 1; }
same_pixels "$work/linux/demo.png" "$work/windows/demo.png" "--render"
same_pixels "$work/windows/demo.png" "$work/windows/chart.png" "--render against the loaded chart"

# --dir: the graph lands there, under a lower-case name.
keys='%31s1\r1\rjedna\r4\r%30sxa\rNovy\r'
mkdir "$work/windows/saved"
run windows --headless --dir saved
[ -s "$work/windows/saved/novy.grf" ] || { echo "--dir: no saved/novy.grf"; ls -R "$work/windows"; exit 1; }

# A link that leads outside the start folder is refused, one inside is followed, and a
# pipe under a graph's name is never opened: each load shows what the Linux program
# shows (the error screen, or the chart), and a missing graph's error screen is the same.
for side in linux windows; do
  mkdir -p "$work/outside-$side" "$work/$side/links/sub"
  printf ' 1 \r\nsecret\r\n 5 \r\n' >"$work/outside-$side/secret.grf"
  ln -s "$work/outside-$side/secret.grf" "$work/$side/links/evil.grf"
  ln -s "../../outside-$side" "$work/$side/links/away"
  cp "$work/$side/demo.grf" "$work/$side/links/sub/"
  ln -s sub/demo.grf "$work/$side/links/demo.grf"
  mkfifo "$work/$side/links/fifo.grf"
  for name in evil demo fifo nosuch; do
    keys="%31s2\r$name\r"
    run "$side" --headless --dir links --snapshot "load-$name.png"
  done
done
for name in evil demo fifo nosuch; do
  same_pixels "$work/linux/load-$name.png" "$work/windows/load-$name.png" "loading $name"
done
same_pixels "$work/windows/load-evil.png" "$work/windows/load-nosuch.png" "a link out (the error screen)"
same_pixels "$work/windows/load-demo.png" "$work/windows/chart.png" "a link inside (the chart)"
keys='%31s1\r1\rx\r4\r%30sxa\raway\\new\r'
run windows --headless --dir links
[ "$(ls "$work/outside-windows")" = secret.grf ] ||
  { echo "a file was written outside: $(ls "$work/outside-windows")"; exit 1; }

# --terminal without a console to draw in: one line naming why, status 1, and not a byte
# of the screen sent.
status=0
(cd "$work/windows" && wine "$exe" --terminal </dev/null >"$work/stdout" 2>"$work/stderr") || status=$?
[ "$status" = 1 ] && [ ! -s "$work/stdout" ] &&
  [ "$(tr -d '\r' <"$work/stderr")" = "graf: the console cannot show the screen (standard input is not a console); run graf for a window, or graf --headless to go without a screen" ] ||
  { echo "--terminal: status $status, $(cat "$work/stderr")"; exit 1; }
# A session recorded on Linux (in the window) replays in graf.exe: the same graph and the
# same last screen. --gif, which needs giflib, says in one line that this build has none,
# with status 2; a log recorded here gives its GIF on Linux.
session="$(cd "$(dirname "$0")/../sessions/worked_example" && pwd)"
mkdir "$work/replay"
(cd "$work/replay" && wine "$exe" --replay "$(winepath -w "$session/session.keys" 2>/dev/null)" \
  --snapshot shot.png --record again.keys >/dev/null 2>&1) || { echo "the Linux session did not replay"; exit 1; }
cmp "$session/demo.grf" "$work/replay/demo.grf" || { echo "the replayed demo.grf differs"; exit 1; }
same_pixels "$session/shot.png" "$work/replay/shot.png" "the replayed last screen"
(cd "$work/replay" && "$linux" --replay again.keys --gif again.gif >/dev/null 2>&1) ||
  { echo "the log recorded by graf.exe did not replay on Linux"; exit 1; }
status=0
(cd "$work/windows" && wine "$exe" --headless --gif s.gif </dev/null >/dev/null 2>"$work/stderr") || status=$?
[ "$status" = 2 ] && [ "$(tr -d '\r' <"$work/stderr" | wc -l)" = 1 ] && grep -q 'no GIF' "$work/stderr" ||
  { echo "--gif: status $status, $(cat "$work/stderr")"; exit 1; }
echo "Windows headless ok"
