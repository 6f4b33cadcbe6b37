#!/usr/bin/env bash
# A graph made read-only with `attrib +r` is not saved over: the save shows the error
# screen (as the Linux program's refusal does), and the graph keeps its bytes and its R
# flag. A hidden graph that is saved over stays hidden.
# Arguments: graf.exe, the Linux graf. Needs wine and ImageMagick's compare.
source "$(dirname "$0")/lib/beside_linux.sh"
mkdir "$work/linux" "$work/windows"

attributes() {  # NAME: the letters attrib shows for it
  (cd "$work/windows" && wine cmd /c attrib "$1") | tr -d '\r' | sed 's/ *[A-Z]:\\.*//'
}
printf ' 1 \r\nstary\r\n 9 \r\n' >"$work/old.grf"
cp "$work/old.grf" "$work/windows/demo.grf"
(cd "$work/windows" && wine cmd /c attrib +r demo.grf)
[[ "$(attributes demo.grf)" == *R* ]] || { echo "attrib +r did not take: $(attributes demo.grf)"; exit 1; }
# What a refused save shows is the Linux program's error screen for a name it cannot write.
mkdir "$work/linux/demo.grf"
keys='%31s1\r1\rnovy\r4\r%30sxa\rdemo\r'
(cd "$work/linux" && printf "$keys" | "$linux" --headless --snapshot refused.png)
(cd "$work/windows" && printf "$keys" | wine "$exe" --headless --snapshot refused.png)
differ=$(compare -metric AE "$work/linux/refused.png" "$work/windows/refused.png" null: 2>&1) || true
[ "$differ" = 0 ] || { echo "the save over a read-only graph: $differ pixels differ from the error screen"; exit 1; }
cmp -s "$work/windows/demo.grf" "$work/old.grf" || { echo "the read-only graph was changed"; od -c "$work/windows/demo.grf"; exit 1; }
[[ "$(attributes demo.grf)" == *R* ]] || { echo "the R flag is gone: $(attributes demo.grf)"; exit 1; }
[ "$(ls -A "$work/windows")" = "$(printf 'demo.grf\nrefused.png')" ] ||
  { echo "files left beside it: $(ls -A "$work/windows")"; exit 1; }

# A hidden graph saved over keeps its H flag.
(cd "$work/windows" && wine cmd /c attrib -r demo.grf && wine cmd /c attrib +h demo.grf)
if [[ "$(attributes demo.grf)" == *H* ]]; then
  (cd "$work/windows" && printf "$keys" | wine "$exe" --headless)
  ! cmp -s "$work/windows/demo.grf" "$work/old.grf" || { echo "the hidden graph was not saved over"; exit 1; }
  [[ "$(attributes demo.grf)" == *H* ]] || { echo "the saved graph lost its H flag: $(attributes demo.grf)"; exit 1; }
else
  echo "note: this file system keeps no hidden flag for Wine; that half is not checked"
fi
echo "Windows read-only graph ok"
