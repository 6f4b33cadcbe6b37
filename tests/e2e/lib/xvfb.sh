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

# start_xvfb WORKDIR: starts the server on a free display and exports DISPLAY. A server
# whose display is taken (other test runs on this machine) exits; then it tries another,
# so that it never talks to a display it does not own.
start_xvfb() {
  local work="$1" attempt
  for attempt in 1 2 3 4 5; do
    start_xvfb_once "$work" && return 0
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
    xvfb_pid=""
  done
  echo "Xvfb did not start"
  cat "$xvfb_log"
  return 1
}

start_xvfb_once() {
  local work="$1" number
  # A display number of its own, far above the ones that servers started by
  # -displayfd or by hand take, so two runs on one machine do not meet on one display.
  number=$((100 + RANDOM % 900))
  [ -e "/tmp/.X$number-lock" ] && return 1
  xvfb_log="$work/xvfb.log"
  Xvfb ":$number" -screen 0 "${XVFB_SCREEN:-640x480x24}" -nolisten tcp 2>"$xvfb_log" &
  xvfb_pid=$!
  export DISPLAY=":$number"
  # The server takes a moment before it accepts clients; a program started too early
  # would find no display and go on without a window.
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || return 1
    if xdotool getdisplaygeometry >/dev/null 2>&1; then
      # Still ours: a server that lost its display has gone by now.
      sleep 0.2
      kill -0 "$xvfb_pid" 2>/dev/null && return 0
      return 1
    fi
    sleep 0.1
  done
  return 1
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
