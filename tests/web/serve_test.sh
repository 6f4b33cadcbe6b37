#!/usr/bin/env bash
# How tools/serve-web sends the page (build-web/ must be built): compressed by what the
# browser accepts, everything the page loads at most 150 KB so; validators that give 304;
# --port=N as well as --port N; a busy port told in one line with status 1.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "serve: $*"; exit 1; }

"$root/tools/serve-web" --port=0 --dir "$root/build-web" >"$work/address" &
server=$!
for _ in $(seq 100); do [ -s "$work/address" ] && break; sleep 0.1; done
url=$(head -1 "$work/address")
[ -n "$url" ] || fail "the server did not start with --port=0"
port=$(echo "$url" | sed 's/.*:\([0-9]*\)\/$/\1/')

# Everything the page loads, as a browser that takes brotli is sent it.
# The page's scripts as index.html names them, then what its worker and audio side load.
mapfile -t scripts < <(sed -n 's/.*<script src="\([^"]*\)".*/\1/p' "$root/build-web/index.html")
files=(index.html "${scripts[@]}" graf-worker.js graf-audio-worklet.js graf.js graf.wasm)
total=0
for f in "${files[@]}"; do
  curl -sS --max-time 10 -H 'Accept-Encoding: gzip, deflate, br' -D "$work/headers" \
    -o "$work/body" "$url$f"
  grep -qi '^content-encoding: br' "$work/headers" || fail "$f is not sent as brotli"
  grep -qi '^cross-origin-embedder-policy: require-corp' "$work/headers" || fail "$f: no COEP"
  grep -qi '^cache-control: no-store' "$work/headers" && fail "$f is sent with no-store"
  brotli -d -c "$work/body" | cmp -s - "$root/build-web/$f" || fail "$f: the brotli body differs"
  total=$((total + $(stat -c %s "$work/body")))
done
echo "serve: everything the page loads is $((total / 1024)) KB as sent with brotli"
[ "$total" -le $((150 * 1024)) ] || fail "that is more than 150 KB"

# By what is accepted: gzip alone, and nothing.
curl -sS --max-time 10 -H 'Accept-Encoding: gzip' -D "$work/headers" -o "$work/body" "${url}graf.wasm"
grep -qi '^content-encoding: gzip' "$work/headers" || fail "gzip was not chosen"
gzip -d -c "$work/body" | cmp -s - "$root/build-web/graf.wasm" || fail "the gzip body differs"
curl -sS --max-time 10 -H 'Accept-Encoding: identity' -D "$work/headers" -o "$work/body" "${url}graf.wasm"
grep -qi '^content-encoding' "$work/headers" && fail "a browser without compression got it compressed"
cmp -s "$work/body" "$root/build-web/graf.wasm" || fail "the plain body differs"
grep -qi '^content-type: application/wasm' "$work/headers" || fail "graf.wasm is not application/wasm"

# Validators: asked again with the ETag, the answer is 304.
tag=$(sed -n 's/^[Ee][Tt][Aa][Gg]: *\(.*\)\r$/\1/p' "$work/headers")
[ -n "$tag" ] || fail "no ETag"
code=$(curl -sS --max-time 10 -o /dev/null -w '%{http_code}' -H "If-None-Match: $tag" "${url}graf.wasm")
[ "$code" = 304 ] || fail "If-None-Match gave $code, not 304"
code=$(curl -sS --path-as-is --max-time 10 -o /dev/null -w "%{http_code}" "${url}../README.md")
[ "$code" = 404 ] || fail "a path above the folder gave $code"

# The port in use.
status=0
timeout 10 "$root/tools/serve-web" --port "$port" --dir "$root/build-web" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "a busy port ended with status $status, not 1"
[ "$(wc -l <"$work/err")" -eq 1 ] && grep -Eq "^port $port is in use; try --port [0-9]+$" "$work/err" ||
  fail "a busy port said: $(cat "$work/err")"
echo "serve: compressed by Accept-Encoding, 304 by ETag, a busy port told in one line"
