#!/usr/bin/env bash
# `cmake --install` puts the program, its man page, desktop entry and icon in place; the
# man page renders and the desktop entry is valid.
source "$2/tests/e2e/lib/common.sh"
build=$(cd "$(dirname "$graf")" && pwd)
cmake --install "$build" --prefix "$work/usr" >/dev/null
for f in bin/graf share/man/man1/graf.1 share/applications/graf.desktop \
  share/icons/hicolor/scalable/apps/graf.svg share/icons/hicolor/16x16/apps/graf.png \
  share/icons/hicolor/128x128/apps/graf.png share/mime/packages/graf.xml; do
  [ -e "$work/usr/$f" ] || { echo "not installed: $f"; exit 1; }
done
"$work/usr/bin/graf" --version | grep -q '^graf '
# A build with the window module installs it where the installed program finds it: the
# run gets as far as looking for a display.
if [ -e "$build/graf-window.so" ]; then
  [ -n "$(find "$work/usr" -path '*/graf/graf-window.so')" ] ||
    { echo "the window module is not installed"; exit 1; }
  env -u DISPLAY -u WAYLAND_DISPLAY "$work/usr/bin/graf" </dev/null >/dev/null 2>"$work/nodisplay" || true
  grep -q '^graf: no window could be opened' "$work/nodisplay" ||
    { echo "the installed graf does not find its window module:"; cat "$work/nodisplay"; exit 1; }
fi
file "$work/usr/bin/graf" | grep -q ', stripped' || { echo "the installed graf is not stripped"; exit 1; }
[ -s "$work/usr/share/metainfo/graf.metainfo.xml" ] || { echo "no metainfo"; exit 1; }
# Read whole: a grep -q that stops early would fail the pipe with man's SIGPIPE.
man_page=$(MANWIDTH=80 man -l "$work/usr/share/man/man1/graf.1" 2>"$work/man.err" || true)
grep -q 'EXIT STATUS' <<<"$man_page" ||
  { echo "the man page does not render"; cat "$work/man.err"; exit 1; }
[ ! -s "$work/man.err" ] || { echo "man page warnings:"; cat "$work/man.err"; exit 1; }
desktop-file-validate "$work/usr/share/applications/graf.desktop"
echo "install ok"
