#!/usr/bin/env bash
# needs: tmux
# timeout: 120
# graf --terminal in an 80x30 tmux pane: the banner and the menu read as text, the worked
# example draws its chart with the texts and values at the window's columns and the bars
# in the palette's colours, 3 and Enter end with status 0 and the shell's screen back;
# F12 breaks with the report's copy printed after the restore, as is what a library
# writes to standard error meanwhile; Ctrl+Z suspends and fg
# resumes; SIGTERM, SIGINT, SIGHUP and SIGSEGV end a run each with status 128 + the
# signal and the terminal restored.
source "$2/tests/e2e/lib/common.sh"
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$source_dir/tests/e2e/lib/tmux.sh"
# Under the sanitizer build, the audio libraries that SDL loads in a build with the window
# leave allocations no stack can name; leaks of the program itself are caught by the unit
# tests.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_tmux "$work"
fail() { echo "$1"; screen_text; exit 1; }

t send-keys "cd '$work' && '$graf' --terminal --snapshot last.png; echo STATUS=\$?" Enter
wait_for_text 20 'WELCOME' >/dev/null
indent='                    '
[ "$(screen_row 1)" = "${indent}╔═══════════════════════════════╗" ] || fail "banner row 1"
[ "$(screen_row 2)" = "${indent}║ WELCOME TO PORVANEK MERIDOTAK ║" ] || fail "banner row 2"
[ "$(screen_row 3)" = "${indent}╚═══════════════════════════════╝" ] || fail "banner row 3"
[ "$(pane_flag alternate_on)" = 1 ] || fail "not on the alternate screen"
[ "$(pane_flag cursor_flag)" = 0 ] || fail "the cursor is shown"

past_banner
[ "$(screen_row 1)" = "                1............Novy graf" ] || fail "menu row 1"
[ "$(screen_row 3)" = "                3............Konec" ] || fail "menu row 3"

t send-keys 1 Enter
wait_for_text 10 'Pocet sloupcu' >/dev/null
t send-keys 3 Enter
for i in 1 2 3; do
  wait_for_text 10 "Vloz text sloupce cislo *$i" >/dev/null
  # "tři": ř, which code page 437 lacks, is typed as r.
  t send-keys "$(echo jedna dva tři | cut -d' ' -f$i)" Enter
done
for i in 1 2 3; do
  wait_for_text 10 "Vloz hodnotu sloupce cislo *$i" >/dev/null
  t send-keys "$(echo 10 20 5 | cut -d' ' -f$i)" Enter
done
wait_for_text 10 'jedna +dva +tri' >/dev/null
printf -v row1 '%15s%s%19s%s%20s%s' '' jedna '' dva '' tri
printf -v row28 '%16s%s%21s%s%21s%s' '' 10 '' 20 '' 5
[ "$(screen_row 1)" = "$row1" ] || fail "chart row 1: '$(screen_row 1)'"
[ "$(screen_row 28)" = "$row28" ] || fail "chart row 28: '$(screen_row 28)'"
# Row 22 crosses all three bars: the palette's colours 2, 3 and 4 are entries 34, 37 and
# 124 of the 256-colour table, which tmux offers.
bars=$(t capture-pane -p -e -S 21 -E 21)
for colour in 34 37 124; do
  grep -q "48;5;${colour}m" <<<"$bars" || fail "no bar in colour $colour on row 22: $(cat -v <<<"$bars")"
done

t send-keys x
wait_for_text 10 'Chces graf ulozit' >/dev/null
t send-keys n Enter
wait_for_text 10 'WELCOME' >/dev/null
past_banner
t send-keys 3 Enter
wait_for_text 10 '^STATUS=0$' >/dev/null || fail "no status 0"
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "the cursor is not shown again"
screen_text | grep -q '^\$ cd ' || fail "the shell's screen is not back"
[ -s "$work/last.png" ] || fail "no snapshot written"

# F12 stands in for Ctrl+Break; what went to standard error meanwhile (the report's copy)
# is printed once the shell's screen is back.
t send-keys clear Enter
t send-keys "'$graf' --terminal; echo STATUS=\$?" Enter
wait_for_text 20 'WELCOME' >/dev/null
past_banner
t send-keys F12
wait_for_text 10 'Hit any key to return to system' >/dev/null
t send-keys x
wait_for_text 10 '^STATUS=0$' >/dev/null || fail "no status 0 after the break"
screen_text | grep -q '^\*Break\*$' || fail "the held standard error is not printed"
[ "$(pane_flag alternate_on)" = 0 ] || fail "the break left the alternate screen on"

# Ctrl+Z gives the terminal back and stops; fg takes it again and draws the screen anew.
t send-keys clear Enter
t send-keys "'$graf' --terminal" Enter
wait_for_text 20 'WELCOME' >/dev/null
t send-keys C-z
wait_for_text 10 'Stopped' >/dev/null || fail "Ctrl+Z did not suspend"
[ "$(pane_flag alternate_on)" = 0 ] || fail "suspended on the alternate screen"
t send-keys fg Enter
wait_for_text 10 'WELCOME' >/dev/null || fail "fg did not draw the screen again"
[ "$(pane_flag alternate_on)" = 1 ] || fail "resumed off the alternate screen"
past_banner
t send-keys 3 Enter
wait_for_text 10 '^\$$' >/dev/null || fail "no end after fg"

# What a library writes straight to standard error while the screen is up stays off it
# and is printed after the restore.
t send-keys clear Enter
t send-keys "sh -c 'echo \$\$ >\"$work/pid\"; exec \"$graf\" --terminal'; echo STATUS=\$?" Enter
wait_for_text 20 'WELCOME' >/dev/null
echo "chatter from a library" >"/proc/$(cat "$work/pid")/fd/2"
past_banner
! screen_text | grep -q 'chatter' || fail "standard error reached the screen"
t send-keys 3 Enter
wait_for_text 10 '^STATUS=0$' >/dev/null || fail "no status 0 after the chatter"
screen_text | grep -q '^chatter from a library$' || fail "the chatter is not printed after the restore"

# --terminal=pixels where the terminal has no sixel graphics (tmux built without them)
# draws cells and says so after the restore.
t send-keys clear Enter
t send-keys "sh -c 'echo \$\$ >\"$work/pid\"; exec \"$graf\" --terminal=pixels'; echo STATUS=\$?" Enter
if wait_for_text 20 'WELCOME' >/dev/null 2>&1; then
  past_banner
  t send-keys 3 Enter
  wait_for_text 10 '^STATUS=0$' >/dev/null || fail "no status 0 after pixels as cells"
  screen_text | grep -q 'does not show sixel graphics; the screen was drawn as cells' ||
    fail "no note that pixels were drawn as cells"
else
  echo "this tmux shows sixel graphics: the fallback to cells is not tried"
  kill -TERM "$(cat "$work/pid")"
  wait_for_text 10 '^STATUS=' >/dev/null || fail "no end after SIGTERM"
fi

# SIGTERM, SIGINT, SIGHUP: the normal ending runs and the terminal comes back; a crash
# (SIGSEGV) gives the terminal back before the process dies of it.
for signal in TERM:143 INT:130 HUP:129 SEGV:139; do
  t send-keys clear Enter
  t send-keys "sh -c 'ulimit -c 0; echo \$\$ >\"$work/pid\"; exec \"$graf\" --terminal'; echo STATUS=\$?" Enter
  wait_for_text 20 'WELCOME' >/dev/null
  kill -"${signal%:*}" "$(cat "$work/pid")"
  wait_for_text 10 "^STATUS=${signal#*:}\$" >/dev/null || fail "no status ${signal#*:} after SIG${signal%:*}"
  [ "$(pane_flag alternate_on)" = 0 ] || fail "SIG${signal%:*} left the alternate screen on"
  [ "$(pane_flag cursor_flag)" = 1 ] || fail "SIG${signal%:*} left the cursor hidden"
done
echo "terminal ok"
