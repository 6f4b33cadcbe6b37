#!/usr/bin/env bash
# A save cut short by a signal, on the real file system with the built program: a
# preloaded shim sends the signal the moment the save's new file is open. SIGINT, SIGTERM
# and SIGHUP end graf with 128 + the signal, the old graph stays byte for byte and
# nothing is left beside it. After a SIGKILL at that moment the old graph stays too, and
# nothing is left beside it where the file system has unnamed files.
set -euo pipefail
graf="$1"
shim="${GRAF_SAVE_SIGNAL_SHIM:?the path of the shim library}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# A sanitizer build's runtime must come first among the preloaded libraries.
preload="$(ldd "$graf" | awk '/lib(asan|ubsan)/ {printf "%s ", $3}')$shim"

# Whether this file system has unnamed files, asked without graf.
unnamed_here=no
python3 -c 'import os; os.close(os.open(".", os.O_TMPFILE | os.O_WRONLY))' 2>/dev/null &&
  unnamed_here=yes

# The keys of one new graph of one column, saved as NAME.
save_keys() { printf '%31s1\r1\r%s\r%s\r%30sxa\r%s\r' ' ' "$2" "$3" ' ' "$1"; }

for signal in INT TERM HUP KILL; do
  number=$(kill -l "$signal")
  mkdir "$work/$signal"
  cd "$work/$signal"
  save_keys demo jedna 10 | "$graf" --headless >/dev/null
  cp demo.grf "$work/old.grf"
  status=0
  # In a subshell of its own, whose note of the kill goes with graf's standard error.
  (save_keys demo dva 20 |
    env --default-signal=INT,TERM,HUP GRAF_TEST_SAVE_SIGNAL="$number" \
      GRAF_TEST_SAVE_LOG="$work/$signal.kind" LD_PRELOAD="$preload" \
      "$graf" --headless >/dev/null) 2>"$work/$signal.err" || status=$?
  kind=$(cat "$work/$signal.kind" 2>/dev/null || echo none)
  [ "$kind" != none ] || { echo "SIG$signal: the save's new file was never opened"; exit 1; }
  [ "$status" = $((128 + number)) ] || { echo "SIG$signal: status $status"; cat "$work/$signal.err"; exit 1; }
  cmp -s demo.grf "$work/old.grf" || { echo "SIG$signal: demo.grf changed:"; od -c demo.grf; exit 1; }
  if [ "$kind" = named ] && [ "$unnamed_here" = yes ]; then
    echo "SIG$signal: the file system has unnamed files, but the save made a named one"
    exit 1
  elif [ "$signal" = KILL ] && [ "$kind" = named ]; then
    echo "SIGKILL: this file system has no unnamed files; a killed save leaves its named file"
  else
    [ "$(ls -A)" = demo.grf ] || { echo "SIG$signal: stray files: $(ls -A | tr '\n' ' ')"; exit 1; }
  fi
  echo "SIG$signal with the $kind new file open: status $status, the old graph whole, nothing beside it"
done
