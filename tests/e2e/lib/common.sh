# Sourced first by every end-to-end script, which ctest runs as
# `bash SCRIPT PROGRAM SOURCE_DIR`: strict mode, $graf and $source_dir from the arguments,
# and $work, a private folder removed when the script ends. The helpers in this folder
# register what they start with at_exit, so a failing script stops it too. KEEP=1 keeps
# the work folder for a look after a failure.
set -euo pipefail
graf="$1"
source_dir="$2"
work=$(mktemp -d)

at_exit_commands=()
# at_exit COMMAND: run when the script ends, the last registered first.
at_exit() { at_exit_commands+=("$1"); }

run_at_exit() {
  local status=$? i
  set +e
  for ((i = ${#at_exit_commands[@]} - 1; i >= 0; i--)); do
    eval "${at_exit_commands[i]}" 2>/dev/null
  done
  if [ -n "${KEEP:-}" ]; then
    echo "work folder kept: $work"
  else
    rm -rf "$work"
  fi
  exit "$status"
}
trap run_at_exit EXIT
