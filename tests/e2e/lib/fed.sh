# Sourced by the tests that send a running graf keys and signals: its standard input is a
# FIFO that the test writes to when it likes, so the program can be stopped at any prompt.

fed_pid=""
if declare -F at_exit >/dev/null; then at_exit '[ -n "$fed_pid" ] && kill -9 "$fed_pid"'; fi

# start_fed WORKDIR COMMAND...: starts COMMAND with standard input from WORKDIR/keys;
# the test writes with feed.
start_fed() {
  local work="$1"
  shift
  rm -f "$work/keys"
  mkfifo "$work/keys"
  # A shell starts background jobs with SIGINT ignored, and graf keeps an ignored signal
  # ignored; the tests send it as a terminal would.
  env --default-signal=INT,TERM,HUP "$@" <"$work/keys" &
  fed_pid=$!
  exec 7>"$work/keys"
}

# feed BYTES: printf-formatted keys for the program.
feed() {
  # shellcheck disable=SC2059
  printf "$@" >&7
}

# unread: the bytes fed that the program has not read yet (FIONREAD on the FIFO; perl is
# part of every Debian system).
unread() {
  perl -e 'open(my $f, ">&=", 7) or die; my $n = pack("i", 0);
           ioctl($f, 0x541B, $n) or die "FIONREAD: $!"; print unpack("i", $n);'
}

# wait_for_read SECONDS: until the program has taken every key fed so far and sits
# blocked waiting for more (in a read or a poll in the kernel).
wait_for_read() {
  local deadline=$((SECONDS + $1)) state=""
  while ((SECONDS < deadline)); do
    kill -0 "$fed_pid" 2>/dev/null || { echo "graf ended early"; return 1; }
    if [ "$(unread)" = 0 ]; then
      state=$(cat "/proc/$fed_pid/wchan" 2>/dev/null || true)
      case "$state" in
        *pipe_read | pipe_wait* | do_sys_poll | poll_schedule_timeout* | do_select | core_sys_select | ep_poll) return 0 ;;
      esac
    fi
    sleep 0.05
  done
  echo "graf did not come to wait for input (it is in ${state:-?}, $(unread) bytes unread)"
  return 1
}

# end_fed: closes the input. wait_status SECONDS: sets fed_status to the program's exit
# status once it has ended.
end_fed() { exec 7>&-; }
fed_status=""
wait_status() {
  local deadline=$((SECONDS + $1))
  while kill -0 "$fed_pid" 2>/dev/null; do
    ((SECONDS < deadline)) || { echo "graf did not end within $1 s"; kill -9 "$fed_pid"; return 1; }
    sleep 0.05
  done
  fed_status=0
  wait "$fed_pid" || fed_status=$?
  fed_pid=""
}
