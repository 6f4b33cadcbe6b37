#!/usr/bin/env bash
# CPU use of graf while it waits at the menu in the window for 10 s under Xvfb.
# Goal: under 0.5% of one core (the wait must block, not poll).
# Usage: bench/window_idle_cpu.sh [path-to-graf] [seconds]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
graf=$(realpath "${1:-$source_dir/build/graf}")
seconds="${2:-10}"
work=$(mktemp -d)
source "$source_dir/tests/e2e/lib/xvfb.sh"
trap 'stop_all; rm -rf "$work"' EXIT
cd "$work"

start_xvfb "$work"
export SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/audio.raw"
"$graf" >"$work/stdout" 2>"$work/stderr" &
graf_pid=$!

red='#AA0000'
black='#000000'
wait_for_screen 30 banner.png "" -- "163 20 $red" "177 24 $red"
wait_for_screen 30 menu.png space -- "130 13 $red" "128 13 $black" "2 52 $red"
sleep 1  # let the last key's redraw settle

cpu_ns() {  # time on a CPU of the given threads (default: all), in nanoseconds
  local tasks="${1:-*}"
  cat /proc/"$graf_pid"/task/$tasks/schedstat | awk '{ sum += $1 } END { printf "%d", sum }'
}
before=$(cpu_ns)
before_main=$(cpu_ns "$graf_pid")
start_ns=$(date +%s%N)
sleep "$seconds"
after=$(cpu_ns)
after_main=$(cpu_ns "$graf_pid")
end_ns=$(date +%s%N)

awk -v cpu=$((after - before)) -v main=$((after_main - before_main)) \
  -v wall=$((end_ns - start_ns)) 'BEGIN {
  printf "idle at the menu: %.1f ms CPU in %.1f s = %.3f%% of one core (goal < 0.5%%)\n",
         cpu / 1e6, wall / 1e9, 100 * cpu / wall
  printf "  of which the main thread (events, drawing): %.1f ms = %.3f%%\n",
         main / 1e6, 100 * main / wall
}'
xdotool key 3 Return
