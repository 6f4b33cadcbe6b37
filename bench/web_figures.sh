#!/usr/bin/env bash
# The browser page's figures: what it loads, raw and gzip-compressed, and its start-up in
# headless Chromium (median of 5 fresh profiles, with their range). bench/run calls it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/build-web" >/dev/null
cd "$root/build-web"
files=(index.html graf-page.js graf-worker.js graf-audio-worklet.js graf.js graf.wasm)
raw=0
packed=0
for f in "${files[@]}"; do
  raw=$((raw + $(stat -c %s "$f")))
  packed=$((packed + $(gzip -9 -c "$f" | wc -c)))
done
echo "browser page, everything it loads (KB raw): $(awk -v b=$raw 'BEGIN { printf "%.1f", b / 1024 }')"
echo "browser page, everything it loads (KB gzip -9, goal < 500): $(awk -v b=$packed 'BEGIN { printf "%.1f", b / 1024 }')"
echo "of which graf.wasm (KB raw / gzip): $(awk -v r="$(stat -c %s graf.wasm)" -v g="$(gzip -9 -c graf.wasm | wc -c)" 'BEGIN { printf "%.1f / %.1f", r / 1024, g / 1024 }')"

if [ ! -x /usr/bin/chromium ] || [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  echo "browser start-up: skipped, chromium or puppeteer-core is not installed"
  exit 0
fi
work=$(mktemp -d)
"$root/tools/serve-web" --port 0 --dir "$root/build-web" >"$work/address" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.1; done
node --no-experimental-fetch "$root/bench/web_startup.mjs" "$(head -1 "$work/address")" 5 >"$work/times"
python3 - "$work/times" <<'PY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1]) if line.strip()]
def figure(xs):
    return "%.0f (%.0f .. %.0f)" % (statistics.median(xs), min(xs), max(xs))
print("browser start-up to the banner on the canvas (ms, median (min .. max) of 5, goal < 1000): "
      + figure([r[0] for r in rows]))
print("browser start-up to the sound running (ms): " + figure([r[2] for r in rows]))
print("browser start-up to the banner waiting for its key, the tune's first 427 ticks played (ms): "
      + figure([r[1] for r in rows]))
PY
