# Sourced by the terminal tests and the terminal benchmark: a private tmux server with one
# 80x30 pane running a plain shell, and helpers to drive it and read it back. Needs tmux.

tmux_dir=""
tmux_pid=""

# start_tmux WORKDIR: the server and its session; the shell's prompt is "$ ". COLORTERM
# says 24-bit colour, as tmux itself does in every pane: graf must not take it alone.
# The server runs in the foreground (-D) as a child of this shell and dies with it:
# ctest kills a script outright at its timeout, and no trap runs then.
start_tmux() {
  tmux_dir="$1"
  setpriv --pdeathsig KILL tmux -D -S "$tmux_dir/tmux.sock" -f /dev/null \
    </dev/null >/dev/null 2>"$tmux_dir/tmux.log" &
  tmux_pid=$!
  # A client that came before the socket would start a server of its own.
  local deadline=$((SECONDS + 20))
  until [ -S "$tmux_dir/tmux.sock" ]; do
    if ! kill -0 "$tmux_pid" 2>/dev/null || ((SECONDS >= deadline)); then
      echo "tmux did not start" >&2
      cat "$tmux_dir/tmux.log" >&2
      return 1
    fi
    sleep 0.05
  done
  t new-session -d -x 80 -y 30 \
    env -u NO_COLOR -u LC_ALL -u LC_CTYPE LANG=C.UTF-8 HOME="$tmux_dir" TERM=screen COLORTERM=truecolor PS1='$ ' \
    bash --norc --noprofile
  wait_for_text 20 '^\$' >/dev/null
}

stop_tmux() {
  [ -n "$tmux_pid" ] || return 0
  t kill-server 2>/dev/null || kill "$tmux_pid" 2>/dev/null || true
  wait "$tmux_pid" 2>/dev/null || true
  tmux_pid=""
}
if declare -F at_exit >/dev/null; then at_exit stop_tmux; fi

t() { tmux -S "$tmux_dir/tmux.sock" "$@"; }

# screen_text: the pane as text, one row a line, trailing blanks removed.
screen_text() { t capture-pane -p; }
# screen_row N: row N (1-based) of the pane.
screen_row() { screen_text | sed -n "${1}p"; }
# pane_flag NAME: a tmux format of the pane, such as alternate_on or cursor_flag.
pane_flag() { t display-message -p "#{$1}"; }

# wait_for_text SECONDS REGEX: until a row of the pane matches; prints the pane.
wait_for_text() {
  local deadline=$((SECONDS + $1))
  until screen_text | grep -qE -- "$2"; do
    ((SECONDS < deadline)) || { echo "not seen within $1 s: $2" >&2; screen_text >&2; return 1; }
    sleep 0.1
  done
  screen_text
}

# past_banner: a key for the banner once its tune has ended (keys during the tune are
# thrown away), until the menu shows; the menu's answer is then emptied with Ctrl+U.
past_banner() {
  local deadline=$((SECONDS + 30))
  until screen_text | grep -q 'Novy graf'; do
    ((SECONDS < deadline)) || { echo "no menu within 30 s" >&2; screen_text >&2; return 1; }
    t send-keys x
    sleep 0.3
  done
  t send-keys C-u
}
