#!/usr/bin/env bash
# The browser page's figures: what it loads, raw and as sent compressed (gzip and brotli,
# the files tools/build-web writes beside each), its start-up in headless Chromium with
# its stock settings (median of 5, cold in fresh profiles and warm in a browser that has
# seen the page; the sound and the tune from the click the banner waits for), and what it
# costs while it waits at the menu. bench/run calls it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/tools/build-web" >/dev/null
cd "$root/build-web"
# The page's scripts as index.html names them, then what its worker and audio side load.
mapfile -t scripts < <(sed -n 's/.*<script src="\([^"]*\)".*/\1/p' index.html)
files=(index.html "${scripts[@]}" graf-worker.js graf-audio-worklet.js graf.js graf.wasm)
raw=0
gz=0
br=0
for f in "${files[@]}"; do
  raw=$((raw + $(stat -c %s "$f")))
  gz=$((gz + $(stat -c %s "$f.gz")))
  br=$((br + $(stat -c %s "$f.br")))
done
kb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }
echo "browser page, everything it loads as sent (KB brotli -q 11, goal < 150; then gzip -9 / raw): $(kb $br); $(kb $gz) / $(kb $raw)"
echo "of which graf.wasm (KB raw / gzip / brotli): $(kb "$(stat -c %s graf.wasm)") / $(kb "$(stat -c %s graf.wasm.gz)") / $(kb "$(stat -c %s graf.wasm.br)")"

if [ ! -x /usr/bin/chromium ] || [ ! -d "$root/tests/web/node_modules/puppeteer-core" ]; then
  echo "browser start-up: skipped, chromium or puppeteer-core is not installed"
  exit 0
fi
work=$(mktemp -d)
"$root/tools/serve-web" --port 0 --dir "$root/build-web" >"$work/address" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.1; done
url=$(head -1 "$work/address")
node --no-experimental-fetch "$root/bench/web_startup.mjs" "$url" 5 cold >"$work/cold"
node --no-experimental-fetch "$root/bench/web_startup.mjs" "$url" 5 warm >"$work/warm"
python3 - "$work/cold" "$work/warm" <<'PY'
import statistics, sys
def rows(name):
    return [list(map(float, line.split())) for line in open(name) if line.strip()]
def figure(xs):
    return "%.0f (%.0f .. %.0f)" % (statistics.median(xs), min(xs), max(xs))
cold, warm = rows(sys.argv[1]), rows(sys.argv[2])
print("browser start-up to the banner on the canvas, warm (ms, median (min .. max) of 5, goal < 300): "
      + figure([r[0] for r in warm]))
print("browser start-up to the banner on the canvas, cold, a fresh profile (ms): "
      + figure([r[0] for r in cold]))
print("browser, from the click on the banner to the sound running, cold (ms): " + figure([r[2] for r in cold]))
print("browser, from the click on the banner to it waiting for its key, the tune's first 427 ticks played, cold (ms): "
      + figure([r[1] for r in cold]))
PY
# Idle: processor time of the whole browser over 15 s, a blank page and the menu, each in a
# browser of its own at the same age.
for _ in 1 2 3; do
  node --no-experimental-fetch "$root/bench/web_idle.mjs" "$url" 15
done >"$work/idle"
python3 - "$work/idle" <<'PY'
import statistics, sys
rows = [list(map(float, line.split())) for line in open(sys.argv[1]) if line.strip()]
blank = statistics.median(r[0] for r in rows)
menu = statistics.median(r[1] for r in rows)
extra = statistics.median(r[1] - r[0] for r in rows)
print("browser page waiting at the menu, %% of a core over 15 s above a blank page (median of 3, goal < 0.5; "
      "then the blank page / the menu): %.2f; %.2f / %.2f" % (extra, blank, menu))
PY
