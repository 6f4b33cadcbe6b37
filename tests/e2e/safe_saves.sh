#!/usr/bin/env bash
# What a save must never do, on the real file system with the built program:
# - under a file-size limit (ulimit -f 0) a save over an existing graph reaches the error
#   handler (its bell on standard output), the old graph stays byte for byte, a new save
#   leaves no file, and no stray file is left; the limit does not kill the program;
# - links: saving link\x with link -> ../outside, or s with s.grf -> ../outside/victim.grf,
#   touches nothing outside; a link that stays inside is written through;
# - a closed standard output costs nothing: the bells go nowhere and a later save is made.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/fed.sh"
mkdir "$work/start" "$work/outside"
cd "$work/start"

# The keys of one new graph of one column, saved as NAME.
save_keys() { printf '%31s1\r1\r%s\r%s\r%30sxa\r%s\r' ' ' "$2" "$3" ' ' "$1"; }

save_keys demo jedna 10 | "$graf" --headless >/dev/null
old=$(od -An -c demo.grf)

# The limit is set in a subshell, so only the program has it; its standard output is a
# pipe, which the limit does not cut.
{ save_keys demo dva 20; save_keys new tri 30; } |
  ( ulimit -f 0; exec "$graf" --headless ) | cat >"$work/out"
[ "${PIPESTATUS[1]}" = 0 ] || { echo "graf failed under the size limit: ${PIPESTATUS[*]}"; exit 1; }
[ "$(od -An -c demo.grf)" = "$old" ] || { echo "demo.grf changed:"; od -c demo.grf; exit 1; }
[ "$(ls -A)" = demo.grf ] || { echo "stray files under the size limit: $(ls -A)"; exit 1; }
bells=$(tr -cd '\a' <"$work/out" | wc -c)
[ "$bells" -eq 2 ] || { echo "$bells bells, wanted one from the handler per failed save"; exit 1; }
echo "size limit: both saves failed into the handler, demo.grf unchanged, no stray file"

printf 'old' >../outside/victim.grf
ln -s ../outside link
ln -s ../outside/victim.grf s.grf
ln -s demo.grf in.grf
{ save_keys 'link\x' a 1; save_keys s b 2; save_keys in c 3; } | "$graf" --headless >/dev/null
[ "$(ls -A ../outside)" = victim.grf ] || { echo "created outside: $(ls -A ../outside)"; exit 1; }
[ "$(cat ../outside/victim.grf)" = old ] || { echo "victim.grf was written"; exit 1; }
[ "$(cat demo.grf)" = "$(printf ' 1 \r\nc\r\n 3 \r\n')" ] || { echo "in.grf -> demo.grf not saved"; exit 1; }
[ -L in.grf ] || { echo "the link inside was replaced"; exit 1; }
echo "links: nothing outside touched, the link inside written through"
rm link s.grf in.grf

# Standard output is a pipe whose reader has gone before the first write. A second
# descriptor holds the FIFO open until the program has opened it, then goes.
mkfifo "$work/stdout" "$work/keys"
exec 8<>"$work/stdout"
"$graf" --headless <"$work/keys" >"$work/stdout" &
fed_pid=$!
exec 7>"$work/keys"
for _ in $(seq 200); do
  [ "$(readlink "/proc/$fed_pid/fd/1" 2>/dev/null)" = "$work/stdout" ] && break
  sleep 0.05
done
exec 8<&-
# Ctrl+G at the menu is refused with a bell: the first write to the closed pipe.
feed '%31s\a1\r1\rjedna\r10\r%30sxa\rpiped\r' ' ' ' '
end_fed
wait_status 30
[ "$fed_status" = 0 ] || { echo "status $fed_status with standard output closed"; exit 1; }
[ "$(cat piped.grf)" = "$(printf ' 1 \r\njedna\r\n 10 \r\n')" ] || { echo "no later save"; exit 1; }
echo "closed standard output: status 0, the later save made"
