#!/usr/bin/env bash
# SIGINT, SIGTERM and SIGHUP end the headless program through its normal ending: at the
# menu and at the name prompt of a second save, each gives status 128 + the signal, the
# snapshot is written, the graph saved before is complete and no stray file is left.
# A signal ignored from the start (nohup) stays ignored.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/fed.sh"
cd "$work"

first_graph=$(printf ' 1 \r\njedna\r\n 10 \r\n')
for signal in INT TERM HUP; do
  want=$((128 + $(kill -l "$signal")))
  for place in menu save; do
    run="$work/$signal-$place"
    mkdir "$run"
    cd "$run"
    start_fed "$run" "$graf" --headless --snapshot shot.png
    feed '%31s'
    if [ "$place" = save ]; then
      # The chart throws 30 keys away and waits for one more, as the banner does.
      feed '1\r1\rjedna\r10\r%30sxa\rdemo\r%31s' ' ' ' '
      feed '1\r1\rdva\r20\r%30sxa\r' ' '
    fi
    wait_for_read 20
    kill -s "$signal" "$fed_pid"
    wait_status 20
    end_fed
    status=$fed_status
    [ "$status" = "$want" ] || { echo "SIG$signal at the $place: status $status, not $want"; exit 1; }
    [ "$(identify -format '%wx%h' shot.png)" = 640x480 ] ||
      { echo "SIG$signal at the $place: no snapshot"; exit 1; }
    if [ "$place" = save ]; then
      [ "$(cat demo.grf)" = "$first_graph" ] || { echo "demo.grf incomplete:"; od -c demo.grf; exit 1; }
      [ "$(ls -A | sort | tr '\n' ' ')" = "demo.grf keys shot.png " ] ||
        { echo "stray files: $(ls -A)"; exit 1; }
    fi
    echo "SIG$signal at the $place: status $status, snapshot written"
    cd "$work"
  done
done

# Started with SIGHUP ignored (nohup), the program keeps it ignored; SIGTERM still ends it.
mkdir "$work/nohup"
cd "$work/nohup"
start_fed "$work/nohup" env --ignore-signal=HUP "$graf" --headless
feed '%31s' ' '
wait_for_read 20
kill -s HUP "$fed_pid"
feed '1\r'
wait_for_read 20
kill -s TERM "$fed_pid"
wait_status 20
end_fed
[ "$fed_status" = 143 ] || { echo "with SIGHUP ignored: status $fed_status, not 143"; exit 1; }
echo "SIGHUP ignored from the start stays ignored"
