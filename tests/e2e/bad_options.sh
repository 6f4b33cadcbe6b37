#!/usr/bin/env bash
# A bad host option is answered with a usage line on standard error and status 2.
set -uo pipefail
graf="$1"
for args in "--frobnicate" "--scale" "--scale 0" "--snapshot" "a.grf b.grf" "--render" "--out pictures" "--dir /nonexistent/graf"; do
  err=$("$graf" $args 2>&1 >/dev/null </dev/null)
  status=$?
  [ "$status" -eq 2 ] || { echo "graf $args: status $status, not 2"; exit 1; }
  case "$err" in *"usage: graf"*) ;; *) echo "graf $args: no usage line: $err"; exit 1 ;; esac
done
"$graf" --help | grep -q -- '--headless' || { echo "--help does not list the options"; exit 1; }
"$graf" --version | grep -Eq '^graf [0-9]+\.[0-9]+' || { echo "--version does not answer"; exit 1; }
echo "options ok"
