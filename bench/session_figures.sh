#!/usr/bin/env bash
# Sessions kept and shown: the worked example's session (tests/sessions, recorded in the
# window) replayed headless against its real duration, the cost of writing its GIF
# against the same replay without one, and the size of a key log.
#   bench/session_figures.sh BUILD_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
graf="$(cd "$1" && pwd)/graf"
log="$root/tests/sessions/worked_example/session.keys"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

real_ms=$(awk '$5 == "end" { print $4 }' "$log")
# median_times RUNS COMMAND [--and COMMAND]: the median elapsed and CPU seconds of RUNS
# runs of each command, the two taken in turns so that a change of the machine's load falls
# on both (the CPU from each child's own resource usage, finer than the 10 ms steps of
# os.times()).
median_times() {
  python3 - "$@" <<'PY'
import os, statistics, subprocess, sys, time
runs, words = int(sys.argv[1]), sys.argv[2:]
commands = [words[:words.index("--and")], words[words.index("--and") + 1:]] if "--and" in words else [words]
elapsed, cpu = [[] for _ in commands], [[] for _ in commands]
for _ in range(runs):
    for i, command in enumerate(commands):
        start = time.perf_counter()
        child = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(child.pid, 0)
        elapsed[i].append(time.perf_counter() - start)
        if os.waitstatus_to_exitcode(status) != 0:
            sys.exit("%s failed" % " ".join(command))
        cpu[i].append(usage.ru_utime + usage.ru_stime)
print(" ".join("%.4f %.4f" % (statistics.median(e), statistics.median(c)) for e, c in zip(elapsed, cpu)))
PY
}
read -r plain_s plain_cpu_s gif_s gif_cpu_s <<<"$(median_times 21 "$graf" --replay "$log" --and \
  "$graf" --replay "$log" --gif s.gif)"
echo "replay of the worked example's session (${real_ms} ms of real time), headless (s elapsed, median of 21): $plain_s"
echo "replay speed against the session's real duration (goal >= 100x): $(awk -v r="$real_ms" -v s="$plain_s" 'BEGIN { printf "%.0fx", r / 1000 / (s > 0 ? s : 0.001) }')"
echo "the same replay writing its GIF (s elapsed, median of 21): $gif_s"
# The GIF's file is synced before it replaces an old one, so its elapsed time holds a wait
# for the disk that is not the replay's work; the goal is judged on CPU.
echo "the replay with --gif / without, elapsed: $(awk -v a="$gif_s" -v b="$plain_s" 'BEGIN { printf "%.2fx", a / b }')"
echo "the replay with --gif / without, CPU (goal <= 1.5x): $(awk -v a="$gif_cpu_s" -v b="$plain_cpu_s" 'BEGIN { printf "%.2fx", a / (b > 0 ? b : 0.0001) }') ($gif_cpu_s s against $plain_cpu_s s, medians of 21)"
echo "the worked example's GIF (bytes, goal <= 51200): $(wc -c <s.gif), $(identify s.gif 2>/dev/null | wc -l) frames"

# A long log shows the replay's own speed beside the process's start: the worked example
# entered 60 times over, recorded by a headless run.
{
  printf '%31s' ''
  for i in $(seq 60); do printf '1\r3\rjedna\rdva\rtri\r10\r20\r%d\r%30sxn\r%31s' "$i" '' ''; done
  printf '3\r'
} >keys
"$graf" --headless --record long.keys <keys >/dev/null 2>&1
read -r long_s _ <<<"$(median_times 5 "$graf" --replay long.keys)"
events=$(grep -c '^[0-9]' long.keys)
echo "replay of 60 worked examples ($events events, $(wc -c <long.keys) bytes of log; s elapsed, median of 5): $long_s"
bytes_per_event=$(awk -v b="$(wc -c <"$log")" -v n="$(grep -c '^[0-9]' "$log")" 'BEGIN { printf "%.1f", b / n }')
echo "key log bytes per event (the worked example's session): $bytes_per_event; a 5-minute session of 300 keys (one a second): $(awk -v b="$bytes_per_event" 'BEGIN { printf "%.1f KB", b * 300 / 1024 }')"
