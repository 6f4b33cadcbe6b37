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

# start_xvfb WORKDIR: starts the server on a display it picks itself (-displayfd), so
# that two runs on one machine never meet on one display, and exports DISPLAY.
start_xvfb() {
  local work="$1" number=""
  xvfb_log="$work/xvfb.log"
  rm -f "$work/xvfb.display"
  Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-640x480x24}" -nolisten tcp \
    3>"$work/xvfb.display" 2>"$xvfb_log" &
  xvfb_pid=$!
  # The server writes its number once it accepts clients.
  for _ in $(seq 200); do
    number=$(head -n1 "$work/xvfb.display" 2>/dev/null || true)
    [ -n "$number" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$number" ]; then
    echo "Xvfb did not start"
    cat "$xvfb_log"
    return 1
  fi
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
