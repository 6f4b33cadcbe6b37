#!/usr/bin/env bash
# graf.exe's command line as Windows users type it: a Command Prompt leaves `*.grf` to the
# program, which draws every graph it matches (a pattern that matches nothing is named as
# it is); a graph in a folder whose name lies outside the ANSI code page (čeština) opens
# from the command line, and --dir into that folder saves there; a --dir of 300
# characters saves and loads.
# Arguments: graf.exe, the Linux graf. Needs wine and ImageMagick's compare.
source "$(dirname "$0")/lib/beside_linux.sh"
# Wine hands the Unix arguments to the program through the locale's character set.
export LC_ALL=C.UTF-8

# windows PATH: the path as a Windows user types it (Wine's Z: is the Unix root).
windows() { printf 'Z:%s' "${1//\//\\}"; }
same_pixels() {  # A.png B.png WHAT
  local differ
  differ=$(compare -metric AE "$1" "$2" null: 2>&1) || true
  [ "$differ" = "0" ] || { echo "$3: $differ pixels differ"; exit 1; }
}
# The worked example, saved by the Linux program, and its chart as the Linux program draws it.
mkdir "$work/made"
(cd "$work/made" && printf '%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r%30sxa\rdemo\r' | "$linux" --headless &&
  "$linux" --render demo.grf)

# Wildcards in a Command Prompt: every match drawn, in order; no match kept as typed.
mkdir "$work/cmd" "$work/cmd/pics"
for name in alfa beta Gama; do cp "$work/made/demo.grf" "$work/cmd/$name.grf"; done
status=0
(cd "$work/cmd" && wine cmd /c "$(windows "$exe") --render *.grf --out pics" >"$work/out" 2>&1) || status=$?
[ "$status" = 0 ] || { echo "cmd /c graf.exe --render *.grf: status $status"; cat "$work/out"; exit 1; }
for name in alfa beta Gama; do
  [ -f "$work/cmd/pics/$name.png" ] || { echo "no pics/$name.png:"; cat "$work/out"; ls "$work/cmd/pics"; exit 1; }
  same_pixels "$work/made/demo.png" "$work/cmd/pics/$name.png" "pics/$name.png"
done
status=0
(cd "$work/cmd" && wine cmd /c "$(windows "$exe") --render *.nic --out pics" >"$work/out" 2>&1) || status=$?
[ "$status" = 1 ] && [ "$(tr -d '\r' <"$work/out")" = "*.nic: Bad file name" ] ||
  { echo "a pattern that matches nothing: status $status, $(cat "$work/out")"; exit 1; }

# A folder outside the ANSI code page: the graph opens from the command line (its chart,
# not the error screen), and the next save lands beside it.
czech="$work/čeština"
mkdir "$czech"
cp "$work/made/demo.grf" "$czech/"
printf '%31s%30sx%31s1\r1\rjedna\r4\r%30sxa\rnovy\r' |
  (cd "$work" && wine "$exe" --headless "$(windows "$czech/demo.grf")")
[ -f "$czech/novy.grf" ] || { echo "the save after a graph from čeština is not in čeština:"; ls -R "$work"; exit 1; }
printf '%31s2\rdemo\r' | (cd "$work" && wine "$exe" --headless --snapshot loaded.png --dir "$(windows "$czech")")
printf '%31s' | (cd "$work" && wine "$exe" --headless --snapshot first.png "$(windows "$czech/demo.grf")")
same_pixels "$work/first.png" "$work/made/demo.png" "a graph opened from čeština"
same_pixels "$work/loaded.png" "$work/made/demo.png" "a graph loaded with --dir čeština"
printf '%31s1\r1\rjedna\r4\r%30sxa\rdalsi\r' | (cd "$work" && wine "$exe" --headless --dir "$(windows "$czech")")
[ -f "$czech/dalsi.grf" ] || { echo "--dir čeština: no dalsi.grf there"; ls -R "$work"; exit 1; }

# A --dir of 300 characters: the save lands there, and loads back as the chart.
long="$work"
while [ "${#long}" -lt 300 ]; do long="$long/$(printf 'slozka%.0s' 1 2 3 4 5 6)"; done
mkdir -p "$long"
dir=$(windows "$long")
[ "${#dir}" -ge 300 ] || { echo "the long folder is only ${#dir} characters"; exit 1; }
status=0
printf '%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r%30sxa\rdemo\r' | (cd "$work" && wine "$exe" --headless --dir "$dir" 2>"$work/err") || status=$?
[ "$status" = 0 ] && [ -f "$long/demo.grf" ] ||
  { echo "--dir of ${#dir} characters: status $status, $(cat "$work/err")"; exit 1; }
cmp "$long/demo.grf" "$work/made/demo.grf" || { echo "the graph saved in the long folder differs"; exit 1; }
printf '%31s2\rdemo\r' | (cd "$work" && wine "$exe" --headless --dir "$dir" --snapshot long.png)
same_pixels "$work/long.png" "$work/made/demo.png" "a graph loaded from a folder of ${#dir} characters"
echo "Windows command line ok"
