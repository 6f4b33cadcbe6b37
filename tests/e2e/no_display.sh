#!/usr/bin/env bash
# needs: window
# needs: tmux
# timeout: 90
# A run that wants the window where none can be had. Without a terminal: one line on
# standard error that says why and suggests --headless, status 1, no emulated error
# report and no key waited for; the same for a missing or broken window module. On a
# terminal (a tmux pane): the run goes on in the terminal, ends with status 0 after menu
# 3 and says why after the restore; --window fails there as without a terminal.
source "$2/tests/e2e/lib/common.sh"
set +e  # the statuses are checked one by one
source "$source_dir/tests/e2e/lib/tmux.sh"
cd "$work"
unset DISPLAY WAYLAND_DISPLAY
export SDL_AUDIODRIVER=dummy
# The audio libraries SDL loads leave allocations no stack can name (see terminal.sh).
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fail() { echo "$1"; cat stdout stderr 2>/dev/null; exit 1; }

# expect_line NAME PATTERN COMMAND...: status 1, nothing on standard output, and one line
# on standard error, matching PATTERN.
expect_line() {
  local name="$1" pattern="$2"
  shift 2
  timeout 20 "$@" </dev/null >stdout 2>stderr
  local status=$?
  [ "$status" -eq 1 ] || fail "$name: status $status, not 1"
  [ ! -s stdout ] || fail "$name: something on standard output"
  [ "$(wc -l <stderr)" -eq 1 ] || fail "$name: not one line on standard error"
  grep -qE -- "$pattern" stderr || fail "$name: not the line wanted ($pattern)"
}

expect_line "no display" '^graf: no window could be opened \(no display available.*\); run graf --headless to go without a display$' "$graf"
expect_line "no display, --window" '^graf: no window could be opened' "$graf" --window

# The module of a build that has one, taken away or broken: a copy of the program alone.
module="$(dirname "$graf")/graf-window.so"
if [ -e "$module" ]; then
  mkdir alone broken
  cp "$graf" alone/graf
  expect_line "no module" '^graf: the window module .*/graf-window.so could not be loaded: no such file; run graf --headless' alone/graf
  cp "$graf" broken/graf
  echo "not a library" >broken/graf-window.so
  expect_line "broken module" "^graf: the window module $work/broken/graf-window.so could not be loaded: .+; run graf --headless" broken/graf
fi

command -v tmux >/dev/null || { echo "tmux is not installed: the terminal part is skipped"; exit 0; }
start_tmux "$work"
pane_fail() { echo "$1"; screen_text; exit 1; }
# The pane's rows with the long lines joined again.
joined_text() { t capture-pane -p -J; }
# on_pane PROGRAM [ARG...]: runs it in the pane without a display, to the menu and out by 3.
on_pane() {
  t send-keys "clear; $*; echo STATUS=\$?" Enter
  wait_for_text 20 'WELCOME' >/dev/null || pane_fail "$1: no banner in the terminal"
  [ "$(pane_flag alternate_on)" = 1 ] || pane_fail "$1: not on the alternate screen"
  past_banner || exit 1
  t send-keys 3 Enter
  wait_for_text 20 'STATUS=' >/dev/null || exit 1
  screen_text | grep -q '^STATUS=0$' || pane_fail "$1: not status 0 after menu 3"
}
on_pane "'$graf'"
joined_text | grep -q '^graf: no window could be opened (no display available.*), so graf ran in this terminal' ||
  pane_fail "no line after the restore that says why"
if [ -e "$module" ]; then
  on_pane "'$work/alone/graf'"
  joined_text | grep -q '^graf: the window module .* could not be loaded: no such file, so graf ran in this terminal' ||
    pane_fail "no line for the missing module after the restore"
fi
t send-keys "clear; '$graf' --window; echo STATUS=\$?" Enter
wait_for_text 20 'STATUS=' >/dev/null || exit 1
screen_text | grep -q '^STATUS=1$' || pane_fail "--window without a display: not status 1"
joined_text | grep -q '^graf: no window could be opened (no display available.*); run graf --terminal to use this terminal' ||
  pane_fail "--window without a display: not the line that suggests --terminal"
echo "no display ok"
