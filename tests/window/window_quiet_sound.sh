#!/usr/bin/env bash
# needs: window
# Without a sound card, ALSA's own complaints never reach the terminal: at most one line
# says that graf runs silently.
source "$2/tests/e2e/lib/common.sh"
source "$source_dir/tests/e2e/lib/xvfb.sh"
cd "$work"
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
start_xvfb "$work"
printf '%31s3\r' | SDL_AUDIODRIVER=alsa "$graf" >stdout 2>stderr
case "$(cat stderr)" in
  "" | "graf: no sound device, running silent") ;;
  *) echo "standard error:"; cat stderr; exit 1 ;;
esac
echo "quiet: $(cat stderr)"
