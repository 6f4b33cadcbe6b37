#!/usr/bin/env bash
# What the window costs and what it no longer costs, side by side. bench/run calls it with
# its release build (the window a module) and a release build with -DGRAF_WINDOW=OFF.
#  - Whole-process CPU (user + system, from wait4) of runs that need no window: --version,
#    a headless round, a one-file --render, a headless --snapshot; 21 runs of each build,
#    interleaved; medians with their range, and the ratio of the medians.
#  - The window's first banner frame on an X server of its own (Xvfb -displayfd) with no
#    sound device, against a minimal SDL program that shows one frame with the same hints;
#    15 runs each, interleaved; time from the start to the first pixel of the frame there.
# Usage: bench/window_figures.sh BUILD BUILD_WITHOUT_WINDOW
set -euo pipefail
build="$(cd "$1" && pwd)"
plain="$(cd "$2" && pwd)"
work=$(mktemp -d)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
printf ' 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' >demo.grf
printf '%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r%31sn\r%31s3\r' '' '' '' >round.keys
printf '%31s3\r' '' >menu.keys

python3 - "$build/graf" "$plain/graf" <<'PY'
import os, statistics, subprocess, sys
window, plain = sys.argv[1], sys.argv[2]
runs = {
    "--version": (["--version"], None),
    "--headless worked example": (["--headless"], "round.keys"),
    "--render of one graph": (["--render", "demo.grf"], None),
    "--headless --snapshot": (["--headless", "--snapshot", "menu.png"], "menu.keys"),
}
def cpu_ms(program, args, keys):
    stdin = open(keys, "rb") if keys else subprocess.DEVNULL
    p = subprocess.Popen([program] + args, stdin=stdin, stdout=subprocess.DEVNULL,
                         stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(p.pid, 0)
    if status != 0:
        sys.exit("%s %s: status %d" % (program, " ".join(args), status))
    return (usage.ru_utime + usage.ru_stime) * 1000
def figure(xs):
    return "%.1f (%.1f .. %.1f)" % (statistics.median(xs), min(xs), max(xs))
for name, (args, keys) in runs.items():
    a, b = [], []
    for _ in range(21):
        a.append(cpu_ms(window, args, keys))
        b.append(cpu_ms(plain, args, keys))
    print("whole-process CPU, %s (ms, median (min .. max) of 21): window as a module %s, "
          "-DGRAF_WINDOW=OFF %s, ratio %.2f (goal <= 1.3)"
          % (name, figure(a), figure(b), statistics.median(a) / statistics.median(b)))
PY
sdl_loads=$(LD_DEBUG=files "$build/graf" --version 2>&1 | grep -c SDL || true)
echo "SDL libraries opened by graf --version (LD_DEBUG=files, goal <= 0): $sdl_loads"

# An X server of its own: -displayfd has it pick a free display and say which.
exec 5>"$work/display"
Xvfb -displayfd 5 -screen 0 640x480x24 -nolisten tcp 2>"$work/xvfb.log" &
xvfb_pid=$!
exec 5>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start"; cat "$work/xvfb.log"; exit 1; }
export DISPLAY=":$(head -1 "$work/display")"
# No sound device: SDL's own choice of driver, and ALSA (where it comes to ALSA) asked for
# a device no machine has, so that a machine with a sound card measures the same.
: >graf.ms
: >minimal.ms
for _ in $(seq 15); do
  AUDIODEV=graf-no-such-device \
    "$build/bench/graf_first_frame_probe" 163 6 AA0000 -- "$build/graf" >>graf.ms 2>/dev/null
  "$build/bench/graf_first_frame_probe" 163 6 AA0000 -- "$build/bench/graf_minimal_window" \
    >>minimal.ms 2>/dev/null
done
python3 - graf.ms minimal.ms <<'PY'
import statistics, sys
g = [float(x) for x in open(sys.argv[1])]
m = [float(x) for x in open(sys.argv[2])]
f = lambda xs: "%.1f (%.1f .. %.1f)" % (statistics.median(xs), min(xs), max(xs))
print("start to the first banner frame, window without a sound device (ms, median (min .. max) "
      "of %d): %s; minimal SDL program, one frame: %s; ratio %.2f (goal <= 1.3)"
      % (len(g), f(g), f(m), statistics.median(g) / statistics.median(m)))
PY
