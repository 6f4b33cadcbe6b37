#!/usr/bin/env bash
# needs: png
# The headless program driven by redirected standard input: 30 keys for the banner's
# flush, one for its wait, then "3" at the menu. The snapshot shows the menu and "? 3".
source "$2/tests/e2e/lib/common.sh"
cd "$work"

printf '%31s3\r' | "$graf" --headless --snapshot menu.png
[ -s menu.png ] || { echo "no snapshot written"; exit 1; }

cell() {  # row column: the cell's 8x16 pixels as a PNG of their own
  convert menu.png -crop "8x16+$(( ($2 - 1) * 8 ))+$(( ($1 - 1) * 16 ))" +repage "cell-$1-$2.png"
}
same() { [ "$(compare -metric AE "cell-$1-$2.png" "cell-$3-$4.png" null: 2>&1)" = "0" ]; }
lit() { [ "$(convert "cell-$1-$2.png" -format '%[fx:maxima.r]' info:)" != "0" ]; }

cell 4 1; cell 4 2; cell 4 3; cell 3 17; cell 1 17; cell 5 1
same 4 3 3 17 || { echo "row 4 column 3 is not the 3 of the menu"; exit 1; }
lit 4 1 || { echo "no question mark at row 4 column 1"; exit 1; }
! lit 4 2 || { echo "column 2 of row 4 should be blank"; exit 1; }
lit 1 17 || { echo "no menu digit at row 1 column 17"; exit 1; }
! lit 5 1 || { echo "row 5 should be empty"; exit 1; }
red=$(convert menu.png -crop 8x16+128+0 +repage -format '%[fx:maxima.r*255],%[fx:maxima.g*255],%[fx:maxima.b*255]' info:)
[ "$red" = "170,0,0" ] || { echo "menu text colour is $red, not red"; exit 1; }
echo "menu snapshot ok"
