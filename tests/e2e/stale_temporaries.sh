#!/usr/bin/env bash
# Hidden files a killed graf left behind do not last: the next save or --render in that
# folder removes every .graf-* file (and an older version's .NAME.grf.xxxxxx) that no
# live process holds locked, and leaves the held ones, a killed recording's
# .graf-*.wav (the sound so far), and what is not a regular file.
source "$2/tests/e2e/lib/common.sh"
cd "$work"
fail() { echo "$*"; exit 1; }

plant() {  # FOLDER: the leftovers, a held one among them
  mkdir -p "$1"
  printf 'left' >"$1/.graf-abcdefgh"
  printf 'left' >"$1/.graf-abcdefgh.png"
  printf 'left' >"$1/.demo.grf.Ab12Cd"
  printf 'left' >"$1/.GRAF1.GRF.x1y2z3"
  printf 'sound so far' >"$1/.graf-recorded.wav"
  printf 'held' >"$1/.graf-heldheld.png"
  mkdir "$1/.graf-folder"
  ln -s .graf-abcdefgh "$1/.graf-link"
  printf 'mine' >"$1/.graftwo"
  printf 'mine' >"$1/.demo.grf.keep"
}
kept() {  # FOLDER: what is left of the leftovers, in one line
  (cd "$1" && ls -A | grep '^\.' | sort | tr '\n' ' ')
}
# hold FILE: a process that holds FILE locked until the script ends (its pid in $holder).
hold() {
  (exec 9<>"$1" && flock -x 9 && exec sleep 300) </dev/null >/dev/null 2>&1 &
  holder=$!
}
want=".demo.grf.keep .graf-folder .graf-heldheld.png .graf-link .graf-recorded.wav .graftwo "

# A save. The held file is locked the way graf locks its own, by a process that lives on.
plant saves
hold saves/.graf-heldheld.png
at_exit "kill $holder"
until ! flock -n saves/.graf-heldheld.png true; do
  kill -0 $holder 2>/dev/null || fail "the lock holder ended"
  sleep 0.01
done
printf '%31s1\r1\rjedna\r4\r%30sxa\rdemo\r' | "$graf" --headless --dir saves
[ -s saves/demo.grf ] || fail "the save wrote no demo.grf"
[ "$(kept saves)" = "$want" ] || fail "after a save: $(kept saves)"
echo "a save removed the stale hidden files and kept: $want"

# --render, into the folder its pictures go to.
plant pictures
printf ' 1 \r\nx\r\n 1 \r\n' >g.grf
hold pictures/.graf-heldheld.png
at_exit "kill $holder"
until ! flock -n pictures/.graf-heldheld.png true; do
  kill -0 $holder 2>/dev/null || fail "the lock holder ended"
  sleep 0.01
done
"$graf" --render g.grf --out pictures
[ -s pictures/g.png ] || fail "--render drew no g.png"
[ "$(kept pictures)" = "$want" ] || fail "after --render: $(kept pictures)"
echo "--render removed them too and kept the same"
