#!/usr/bin/env bash
# needs: window
# SIGINT, SIGTERM and SIGHUP end the window the same way as the headless program: at the
# menu (keys from the window, the program waiting for X events) and at the name prompt
# of a second save (keys from standard input), each gives status 128 + the signal, the
# snapshot is written, the window is gone and the graph saved before is complete.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/xvfb.sh"
source "$source_dir/tests/e2e/lib/fed.sh"
cd "$work"
# As in the window test: the X and D-Bus libraries leave allocations no stack can name.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

start_xvfb "$work"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
red='#AA0000'
black='#000000'
first_graph=$(printf ' 1 \r\njedna\r\n 10 \r\n')

for signal in INT TERM HUP; do
  want=$((128 + $(kill -l "$signal")))
  for place in menu save; do
    run="$work/$signal-$place"
    mkdir "$run"
    cd "$run"
    if [ "$place" = menu ]; then
      env --default-signal=INT,TERM,HUP "$graf" --snapshot shot.png </dev/null >stdout 2>stderr &
      graf_pid=$!
      fed_pid=$graf_pid
      wait_for_screen 30 menu.png space -- \
        "130 13 $red" "128 13 $black" "132 4 $red" "2 52 $red" "4 59 $black" "416 6 $black" ||
        { cat stderr; exit 1; }
    else
      start_fed "$run" "$graf" --snapshot shot.png
      graf_pid=$fed_pid
      feed '%31s1\r1\rjedna\r10\r%30sxa\rdemo\r%31s' ' ' ' ' ' '
      feed '1\r1\rdva\r20\r%30sxa\r' ' '
      wait_for_read 30
    fi
    kill -s "$signal" "$graf_pid"
    wait_status 30
    [ "$place" = save ] && end_fed
    graf_pid=""
    [ "$fed_status" = "$want" ] ||
      { echo "SIG$signal at the $place: status $fed_status, not $want"; cat stderr 2>/dev/null; exit 1; }
    [ "$(identify -format '%wx%h' shot.png)" = 640x480 ] ||
      { echo "SIG$signal at the $place: no snapshot"; exit 1; }
    if [ "$place" = save ]; then
      [ "$(cat demo.grf)" = "$first_graph" ] || { echo "demo.grf incomplete:"; od -c demo.grf; exit 1; }
      [ "$(ls -A | sort | tr '\n' ' ')" = "demo.grf keys shot.png " ] ||
        { echo "stray files: $(ls -A)"; exit 1; }
    fi
    # The display is given back: no window of graf is left on the server.
    ! xdotool search --name graf >/dev/null 2>&1 || { echo "a window is left"; exit 1; }
    echo "SIG$signal at the $place: status $fed_status, snapshot written"
    cd "$work"
  done
done
