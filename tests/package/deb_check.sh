#!/usr/bin/env bash
# The Debian package: built with debhelper and lintian clean (tools/build-deb fails
# otherwise), installable as far as apt can tell, and its graf renders a graph.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
deb=$("$root/tools/build-deb" "$work" | tail -n1)
apt-get install --simulate -q "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; echo "apt would not install $deb"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
for f in usr/bin/graf usr/share/man/man1/graf.1.gz usr/share/applications/graf.desktop \
  usr/share/mime/packages/graf.xml usr/share/metainfo/graf.metainfo.xml \
  usr/share/graf/screenshots/chart.png usr/share/icons/hicolor/scalable/apps/graf.svg; do
  [ -s "$work/root/$f" ] || { echo "not in the package: $f"; exit 1; }
done
for size in 16 32 48 64 128; do
  [ -s "$work/root/usr/share/icons/hicolor/${size}x${size}/apps/graf.png" ] ||
    { echo "no ${size}x${size} icon"; exit 1; }
done
printf ' 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' >"$work/demo.grf"
"$work/root/usr/bin/graf" --render "$work/demo.grf"
[ -s "$work/demo.png" ] || { echo "the packaged graf rendered nothing"; exit 1; }
echo "package ok: $(basename "$deb")"
