#!/usr/bin/env bash
# The browser page in headless Chromium and in Firefox ESR, each with its stock settings
# (sound only after a gesture), against the headless program: the banner, one click that
# starts its tune, one key and the worked example typed as keyboard events, menu choice 3,
# and the tune as the page's audio side played it; in Chromium also a graph saved, kept
# over a reload and loaded again. Firefox plays into a PulseAudio null sink of this test's
# own. Then the page around the program (page_features.mjs): two tabs, a refused write, a
# phone, input methods and paste, leaving the screen, the screen's text, drive C:,
# failures, a static host without headers and a redeployed page; and how tools/serve-web
# sends the page (serve_test.sh).
# Usage: page_test.sh NATIVE_GRAF TUNE_PROBE   (the page must be built in build-web/)
set -euo pipefail
graf="$(realpath "$1")"
probe="$(realpath "$2")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
here="$root/tests/web"
work=$(mktemp -d)
server=""
servers=()
pulse=""
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  [ -n "$pulse" ] && kill "$pulse" 2>/dev/null || true
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
source "$root/tests/e2e/lib/tones.sh"

[ -x /usr/bin/chromium ] || { echo "SKIP: chromium is not installed"; exit 0; }
[ -d "$here/node_modules/puppeteer-core" ] || {
  echo "SKIP: puppeteer-core is not installed in tests/web (tools/install-deps does it)"
  exit 0
}
[ -f "$root/build-web/graf.wasm" ] || { echo "no page: run tools/build-web first"; exit 1; }

# What the headless program shows for the same keys.
mkdir -p "$work/native" "$work/page"
(cd "$work/native" && "$graf" --headless --snapshot banner.png </dev/null >/dev/null)
(cd "$work/native" &&
  printf '%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r' | "$graf" --headless --snapshot chart.png)

"$root/tools/serve-web" --port 0 --dir "$root/build-web" >"$work/address" &
server=$!
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.1; done
url=$(head -1 "$work/address")
[ -n "$url" ] || { echo "the server did not start"; exit 1; }

if ! node --no-experimental-fetch "$here/drive_page.mjs" "$url" "$work/page"; then
  [ -f "$work/page/failure.png" ] && cp "$work/page/failure.png" "$root/build-web/failure-ACTUAL.png" &&
    echo "the page's screen at the failure: build-web/failure-ACTUAL.png"
  exit 1
fi
cat "$work/page/report.txt"

# Firefox ESR over WebDriver BiDi, its sound going to a null sink of a PulseAudio daemon
# of this test's own (its own runtime folder and socket, so nothing of the machine's).
firefox_ran=""
if [ -x /usr/bin/firefox-esr ] && command -v pulseaudio >/dev/null; then
  mkdir -p "$work/pulse/home"
  HOME="$work/pulse/home" XDG_RUNTIME_DIR="$work/pulse" PULSE_RUNTIME_PATH="$work/pulse/run" \
    setpriv --pdeathsig KILL pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n --log-target=stderr \
    --load="module-null-sink sink_name=graf" \
    --load="module-native-protocol-unix socket=$work/pulse/native auth-anonymous=1" \
    2>"$work/pulse.log" &
  pulse=$!
  for _ in $(seq 100); do [ -S "$work/pulse/native" ] && break; sleep 0.1; done
  [ -S "$work/pulse/native" ] || { cat "$work/pulse.log"; echo "PulseAudio did not start"; exit 1; }
  mkdir "$work/firefox"
  if ! PULSE_SERVER="unix:$work/pulse/native" \
      node --no-experimental-fetch "$here/drive_page.mjs" "$url" "$work/firefox" firefox; then
    [ -f "$work/firefox/failure.png" ] && cp "$work/firefox/failure.png" "$root/build-web/firefox-failure-ACTUAL.png" &&
      echo "Firefox's screen at the failure: build-web/firefox-failure-ACTUAL.png"
    exit 1
  fi
  sed 's/^/firefox: /' "$work/firefox/report.txt"
  firefox_ran=yes
else
  echo "SKIP Firefox: firefox-esr or pulseaudio is not installed (tools/install-deps does it)"
fi

same() {  # what: the two pictures must be equal pixel for pixel
  local diff
  diff=$(compare -metric AE "$2" "$3" null: 2>&1 || true)
  if [ "$diff" != "0" ]; then
    cp "$3" "$root/build-web/${1// /-}-ACTUAL.png"
    echo "$1: $diff pixels differ from the headless program (build-web/${1// /-}-ACTUAL.png)"
    exit 1
  fi
  echo "$1: pixel-identical to the headless program"
}
same banner "$work/native/banner.png" "$work/page/banner.png"
same "Print Screen's picture" "$work/native/banner.png" "$work/page/downloads/graf-0001.png"
grep -q '^full screen after Alt+Enter true$' "$work/page/report.txt" || { echo "Alt+Enter: no full screen"; exit 1; }
same chart "$work/native/chart.png" "$work/page/chart.png"
if [ -n "$firefox_ran" ]; then
  same "Firefox's banner" "$work/native/banner.png" "$work/firefox/banner.png"
  same "Firefox's chart" "$work/native/chart.png" "$work/firefox/chart.png"
  grep -q '^exit status 0$' "$work/firefox/report.txt" || { echo "Firefox: menu choice 3 did not end with 0"; exit 1; }
  if grep -q '^page errors' "$work/firefox/report.txt"; then exit 1; fi
  check_tones firefox "$welcome_tune" "$work/firefox/tune.raw" "$(cat "$work/firefox/tune.rate")"
fi

# The graph the page kept holds the bytes the headless program saves, and loads in it as
# the page drew it.
mkdir "$work/saved"
(cd "$work/saved" &&
  printf '%31s1\r3\rjedna\rdva\rtri\r10\r20\r5\r%30sxa\rgraf1\r' | "$graf" --headless >/dev/null)
cmp "$work/saved/graf1.grf" "$work/page/graf1.grf" || { echo "graf1.grf differs"; exit 1; }
echo "graf1.grf: the bytes the headless program saves"
cp "$work/page/graf1.grf" "$work/native/"
(cd "$work/native" && printf '%31s2\rgraf1\r' | "$graf" --headless --snapshot loaded.png)
same loaded "$work/native/loaded.png" "$work/page/loaded.png"

grep -q '^exit status 0$' "$work/page/report.txt" || { echo "menu choice 3 did not end with 0"; exit 1; }

# The last run's key log, from the Record button, replays in the headless program: the
# same graph loaded and drawn, the same end.
(cd "$work/native" && "$graf" --replay "$work/page/downloads/graf-session.keys" \
  --snapshot replayed.png >/dev/null) || { echo "the page's key log did not replay"; exit 1; }
echo "the page's key log: $(grep -c '^[0-9]' "$work/page/downloads/graf-session.keys") events, replayed"
grep -q '^run again shown true$' "$work/page/report.txt" || { echo "no run-again button"; exit 1; }
if grep -q '^page errors' "$work/page/report.txt"; then exit 1; fi

check_tones page "$welcome_tune" "$work/page/tune.raw" "$(cat "$work/page/tune.rate")"

# The page's features, on copies of the page: whole, without graf.wasm, with it cut short;
# and the whole page once more from a plain static server that sends no headers.
site="$work/site"
cp -r "$root/build-web" "$site"
rm -f "$site"/*-ACTUAL.png
mkdir "$site/missing" "$site/truncated"
cp "$root"/build-web/*.html "$root"/build-web/*.js "$site/missing/"
cp "$root"/build-web/*.html "$root"/build-web/*.js "$site/truncated/"
rm -f "$site/missing/graf.wasm"
head -c 1000 "$root/build-web/graf.wasm" >"$site/truncated/graf.wasm"
"$root/tools/serve-web" --port 0 --dir "$site" >"$work/site-address" &
servers+=($!)
# A copy of its own, as the redeployment changes it, last changed long ago as a deployed
# page is: a browser would take such files as fresh for hours by their age alone.
cp -r "$root/build-web" "$work/plain"
find "$work/plain" -type f -exec touch -d '2 days ago' {} +
python3 -m http.server --bind 127.0.0.1 --directory "$work/plain" 0 >"$work/plain-address" 2>&1 &
servers+=($!)
mkdir "$work/hanging"
cp "$root"/build-web/*.html "$root"/build-web/*.js "$work/hanging/"
"$here/hanging_server.py" "$work/hanging" >"$work/hanging-address" &
servers+=($!)
for _ in $(seq 100); do
  [ -s "$work/site-address" ] && grep -q 'port [0-9]' "$work/plain-address" &&
    [ -s "$work/hanging-address" ] && break
  sleep 0.1
done
site_url=$(head -1 "$work/site-address")
plain_port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/plain-address" | head -1)
[ -n "$site_url" ] && [ -n "$plain_port" ] || { echo "the feature servers did not start"; exit 1; }
mkdir "$work/features"
status=0
node --no-experimental-fetch "$here/page_features.mjs" "$site_url" "$work/features" \
  "http://127.0.0.1:$plain_port/" "$root/build-web" "$(head -1 "$work/hanging-address")" "$work/plain" ||
  status=$?
cat "$work/features/report.txt" 2>/dev/null || true
[ "$status" -eq 0 ] || { echo "page features failed"; exit 1; }
same "static host's banner" "$work/native/banner.png" "$work/features/static-banner.png"
check_tones bell "800.2:146" "$work/features/bell.raw" "$(cat "$work/features/bell.rate")"

"$here/serve_test.sh"
echo "page test ok"
