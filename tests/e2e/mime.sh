#!/usr/bin/env bash
# The installed MIME entry makes a *.grf file a graf graph, and the desktop entry opens
# that type with the file's name.
source "$2/tests/e2e/lib/common.sh"
build=$(cd "$(dirname "$graf")" && pwd)
cmake --install "$build" --prefix "$work/usr" >/dev/null
export XDG_DATA_HOME="$work/usr/share" XDG_DATA_DIRS="$work/usr/share:/usr/share"
export XDG_CURRENT_DESKTOP=X-Generic  # xdg-mime's generic path: the shared MIME database
update-mime-database "$XDG_DATA_HOME/mime"
printf ' 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' >"$work/demo.grf"
type=$(xdg-mime query filetype "$work/demo.grf")
[ "$type" = "application/x-graf" ] || { echo "demo.grf is $type"; exit 1; }
desktop="$work/usr/share/applications/graf.desktop"
grep -qx 'MimeType=application/x-graf;' "$desktop" || { echo "no MimeType= in the entry"; exit 1; }
grep -qx 'Exec=graf --dir-documents %f' "$desktop" || { echo "the entry takes no file"; exit 1; }
echo "mime ok"
