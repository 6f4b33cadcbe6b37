#!/usr/bin/env bash
# The Debian packages: built with debhelper and lintian clean (tools/build-deb fails
# otherwise), installable as far as apt can tell; graf alone needs no SDL and renders a
# graph, and with graf-window unpacked beside it finds its window module.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/tools/build-deb" "$work" >"$work/debs"
deb=$(grep '/graf_[^/]*\.deb$' "$work/debs")
window_deb=$(grep '/graf-window_[^/]*\.deb$' "$work/debs")
apt-get install --simulate -q "$deb" "$window_deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; echo "apt would not install $deb and $window_deb"; exit 1; }
# The program alone: nothing of the window in its dependencies.
dpkg-deb -f "$deb" Depends >"$work/depends"
! grep -qi sdl "$work/depends" || { echo "graf depends on SDL: $(cat "$work/depends")"; exit 1; }
dpkg-deb -f "$window_deb" Depends | grep -q 'libsdl2' ||
  { echo "graf-window does not depend on SDL"; exit 1; }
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
# Without the window package, a run without a display says the module is missing...
env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/graf" </dev/null >/dev/null 2>"$work/alone" &&
  { echo "graf without its window package ended with status 0"; exit 1; }
grep -q '^graf: the window module .* could not be loaded' "$work/alone" ||
  { echo "graf without its window package:"; cat "$work/alone"; exit 1; }
# ...and with it, finds and loads it: the run gets as far as looking for a display.
dpkg-deb -x "$window_deb" "$work/root"
env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/bin/graf" </dev/null >/dev/null 2>"$work/window" || true
grep -q '^graf: no window could be opened' "$work/window" ||
  { echo "graf does not load the module of graf-window:"; cat "$work/window"; exit 1; }
echo "package ok: $(basename "$deb") $(basename "$window_deb")"
