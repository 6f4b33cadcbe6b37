#!/usr/bin/env bash
# needs: window
# The window as the desktop sees it: class graf, the icon set, and a title that names the
# graph while its chart is drawn ("graf - demo.grf") and is plain "graf" otherwise.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/xvfb.sh"
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
printf ' 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' >demo.grf

start_xvfb "$work"
export SDL_AUDIODRIVER=dummy
"$graf" demo.grf >"$work/stdout" 2>"$work/stderr" &
graf_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --class '^graf$' | head -n1)
[ -n "$window" ] || { echo "no window of class graf"; cat "$work/stderr"; exit 1; }

xprop -id "$window" WM_CLASS | grep -q '= "graf", "graf"$' ||
  { echo "class: $(xprop -id "$window" WM_CLASS)"; exit 1; }
# xprop draws an icon it can read as "Icon (W x H):" and the picture. (Read whole: a grep
# -q that stops early would fail the pipe with xprop's SIGPIPE.)
icon=$(xprop -id "$window" -notype _NET_WM_ICON)
grep -aq 'Icon (64 x 64):' <<<"$icon" || { echo "no window icon: ${icon:0:100}"; exit 1; }

title() { xprop -id "$window" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'; }
# wait_for_title TITLE [KEY]: polls the title, pressing KEY before each further look.
wait_for_title() {
  local deadline=$((SECONDS + 30))
  until [ "$(title)" = "$1" ]; do
    ((SECONDS < deadline)) || { echo "title is \"$(title)\", not \"$1\""; exit 1; }
    kill -0 "$graf_pid" 2>/dev/null || { echo "graf ended"; cat "$work/stderr"; exit 1; }
    [ -n "${2:-}" ] && xdotool key "$2"
    sleep 0.3
  done
}
wait_for_title "graf"
echo "banner: graf"
# Keys pressed while the tune plays are discarded: press until the chart comes.
wait_for_title "graf - demo.grf" space
echo "chart: graf - demo.grf"
xdotool key space
wait_for_title "graf"
echo "after the chart: graf"
