#!/usr/bin/env bash
# A graph the user may not write is never saved over: the save reaches the error handler
# (its bell) and the graph keeps its bytes, its mode, its owner and its group. As another
# user (nobody, through setpriv) in a folder that user may write: a graph of mode 0444,
# and one owned by root without write permission for others; as root, a graph of mode
# 0444 too, since no write bit at all is a refusal even where the permission would not
# stop root. A graph the user may write keeps the group it had when it is replaced.
source "$2/tests/e2e/lib/common.sh"
# Another user's files take root to set up (CI runs as root); run by anyone else, the
# case that needs no other user still runs: their own graph of mode 0444.
as_root=0
[ "$(id -u)" = 0 ] && as_root=1
[ "$as_root" = 0 ] || command -v setpriv >/dev/null || { echo "no setpriv"; exit 77; }
graf=$(realpath "$graf")
chmod 0755 "$work"
mkdir "$work/start"
[ "$as_root" = 0 ] || chown 65534:65534 "$work/start"
cd "$work/start"
as_nobody=(setpriv --reuid=65534 --regid=65534 --groups=100)

printf ' 1 \r\nstary\r\n 9 \r\n' >"$work/old.grf"
graph() {  # NAME OWNER:GROUP MODE
  cp "$work/old.grf" "$1.grf"
  chown "$2" "$1.grf"
  chmod "$3" "$1.grf"
}
kept() {  # NAME: mode, owner and group as they are
  stat -c '%a %U:%G' "$1.grf"
}
# save USER NAME: one new graph saved as NAME by USER; the bells graf rang.
save() {
  local who=()
  [ "$1" = nobody ] && who=("${as_nobody[@]}")
  printf '%31s1\r1\rnovy\r4\r%30sxa\r%s\r' ' ' ' ' "$2" | "${who[@]}" "$graf" --headless |
    tr -cd '\a' | wc -c
}

failed=0
while read -r user name owner mode; do
  graph "$name" "$owner" "$mode"
  before=$(kept "$name")
  bells=$(save "$user" "$name")
  if [ "$bells" != 1 ] || ! cmp -s "$name.grf" "$work/old.grf" || [ "$(kept "$name")" != "$before" ]; then
    echo "$user saving over $name.grf ($before): $bells bells, now $(kept "$name"):"
    od -c "$name.grf"
    failed=1
  fi
done < <(if [ "$as_root" = 1 ]; then
  printf '%s\n' 'nobody mine 65534:65534 0444' 'nobody theirs 0:0 0644' 'root nobits 65534:100 0444'
else
  echo "self mine $(id -u):$(id -g) 0444"
fi)
[ "$failed" = 0 ] || exit 1
expected="mine.grf "
[ "$as_root" = 1 ] && expected="mine.grf nobits.grf theirs.grf "
[ "$(ls -A | sort | tr '\n' ' ')" = "$expected" ] ||
  { echo "files left beside the graphs: $(ls -A)"; exit 1; }
echo "graphs the user may not write: refused, kept with their mode, owner and group"
if [ "$as_root" = 0 ]; then
  echo "another user's graphs and the kept group take root to set up: only the user's own 0444 graph was tried"
  exit 0
fi

graph shared 65534:100 0664
bells=$(save nobody shared)
[ "$bells" = 0 ] && ! cmp -s shared.grf "$work/old.grf" || { echo "shared.grf not saved ($bells bells)"; exit 1; }
[ "$(kept shared)" = "664 nobody:users" ] || { echo "shared.grf replaced as $(kept shared), not 664 nobody:users"; exit 1; }
echo "a replaced graph keeps its group"
