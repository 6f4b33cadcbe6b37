# Sourced by the window test and the idle benchmark: a private X server of exactly
# 640x480 (or XVFB_SCREEN), so the window opens at scale 1 in the top left corner, and
# helpers to read its pixels. Needs Xvfb, xdotool and ImageMagick's import and convert.

xvfb_pid=""
xvfb_log=/dev/null
graf_pid=""

stop_all() {
  [ -n "$graf_pid" ] && kill "$graf_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
}
if declare -F at_exit >/dev/null; then at_exit stop_all; fi

# start_xvfb WORKDIR: starts the server and exports DISPLAY once it accepts clients. The
# server takes the first free display itself (-displayfd), claiming it by its lock file,
# so two runs on one machine never share one; it writes the number, with a newline, when
# it is ready. It dies with the shell that started it: ctest kills a script outright at
# its timeout, and no trap runs then.
start_xvfb() {
  local work="$1" number="" deadline=$((SECONDS + 30))
  xvfb_log="$work/xvfb.log"
  : >"$work/xvfb.display"
  setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-640x480x24}" \
    -nolisten tcp 3>"$work/xvfb.display" 2>"$xvfb_log" &
  xvfb_pid=$!
  until read -r number <"$work/xvfb.display"; do
    if ! kill -0 "$xvfb_pid" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "Xvfb did not start: no display within 30 s"
      cat "$xvfb_log"
      return 1
    fi
    sleep 0.05
  done
  export DISPLAY=":$number"
}

# screen_matches SHOT "X Y #RRGGBB" ...: every listed pixel of the screenshot has its colour.
screen_matches() {
  local shot="$1" check x y want got
  shift
  for check in "$@"; do
    read -r x y want <<<"$check"
    got=$(convert "$shot" -crop "1x1+$x+$y" -depth 8 txt:- | sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | tail -n1)
    [ "${got^^}" = "${want^^}" ] || { mismatch="($x,$y) is $got, not $want"; return 1; }
  done
}

# wait_for_screen SECONDS SHOT [KEY] -- "X Y #RRGGBB" ...: takes screenshots until they
# match, pressing KEY (if not empty) before each further try.
wait_for_screen() {
  local seconds="$1" shot="$2" key="$3"
  shift 3
  [ "$1" = "--" ] && shift
  local deadline=$((SECONDS + seconds))
  while :; do
    import -window root "$shot" 2>/dev/null && screen_matches "$shot" "$@" && return 0
    if ((SECONDS >= deadline)); then
      echo "screen did not show what was expected within ${seconds}s: $mismatch"
      return 1
    fi
    kill -0 "$graf_pid" 2>/dev/null || {
      echo "graf is no longer running (DISPLAY=$DISPLAY)"
      cat "$xvfb_log"
      return 1
    }
    [ -n "$key" ] && xdotool key "$key"
    sleep 0.3
  done
}

# wait_for_graf_end SECONDS WHAT: waits until graf has ended, then sets graf_status to its
# exit status; fails, naming WHAT it should have ended after, if it is still running.
wait_for_graf_end() {
  local tenths=$(($1 * 10)) what="$2"
  for _ in $(seq "$tenths"); do
    kill -0 "$graf_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$graf_pid" 2>/dev/null; then
    echo "graf did not end after $what"
    return 1
  fi
  graf_status=0
  wait "$graf_pid" || graf_status=$?
  graf_pid=""
}
