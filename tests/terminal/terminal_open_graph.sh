#!/usr/bin/env bash
# needs: tmux
# In the terminal too, a graph named on the command line is drawn after the banner's key
# from its own folder, and --dir is drive C: (a graph saved lands there).
source "$2/tests/e2e/lib/common.sh"
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
source "$source_dir/tests/e2e/lib/tmux.sh"
mkdir "$work/graphs" "$work/saved"
printf ' 3 \r\njedna\r\n 10 \r\ndva\r\n 20 \r\ntri\r\n 5 \r\n' >"$work/graphs/demo.grf"
start_tmux "$work"
t send-keys "cd '$work' && '$graf' --terminal graphs/demo.grf" Enter
wait_for_text 20 'WELCOME' >/dev/null
deadline=$((SECONDS + 30))
until screen_text | grep -qE 'jedna +dva +tri'; do
  ((SECONDS < deadline)) || { echo "no chart of demo.grf"; screen_text; exit 1; }
  t send-keys x
  sleep 0.3
done
# Past the chart the program starts over: the banner, then the menu, where 3 ends it.
t send-keys x
past_banner
t send-keys 3 Enter
wait_for_text 10 '^\$ *$' >/dev/null

t send-keys "'$graf' --terminal --dir saved" Enter
wait_for_text 20 'WELCOME' >/dev/null
past_banner
t send-keys 1 Enter; wait_for_text 10 'Pocet sloupcu' >/dev/null
t send-keys 1 Enter; sleep 0.3
t send-keys jedna Enter; sleep 0.3
t send-keys 4 Enter
wait_for_text 10 'jedna' >/dev/null
sleep 0.5
t send-keys x; wait_for_text 10 'Chces graf ulozit' >/dev/null
t send-keys a Enter; wait_for_text 10 'Vloz jmeno' >/dev/null
t send-keys novy Enter
deadline=$((SECONDS + 10))
until [ -s "$work/saved/novy.grf" ]; do
  ((SECONDS < deadline)) || { echo "--dir: nothing saved in saved/"; ls -R "$work"; exit 1; }
  sleep 0.2
done
echo "terminal: opened graph and --dir ok"
