#!/usr/bin/env bash
# Every file and folder of the repository that the README, docs/*.md, tests/README.md and
# the man page name exists, so that a moved or removed source does not leave the docs
# pointing at nothing. A name may leave out .h or .cpp (`host/sound/tick_thread`), and N,
# NNNN and NAME stand for any part (`docs/icons/graf-N.png`, `host/NAME/`).
source "$2/tests/e2e/lib/common.sh"
cd "$source_dir"

exists() {
  local path="$1" pattern
  pattern=$(sed -E 's/(^|[^A-Za-z0-9])(N|NNNN|NAME)([^A-Za-z0-9]|$)/\1*\3/g' <<<"$path")
  local candidate
  for candidate in "$path" "$pattern" "$pattern.h" "$pattern.cpp"; do
    compgen -G "$candidate" >/dev/null && return 0
  done
  return 1
}

failed=0
for doc in README.md docs/*.md tests/README.md docs/graf.1; do
  [ -f "$doc" ] || continue
  # In roff "\-" is a minus and "\fB".."\fR" change the font.
  while read -r path; do
    path="${path%[.,;:)]}"
    case "$path" in *"<"*) continue ;; esac  # a placeholder such as <concern>
    exists "$path" || { echo "$doc names $path, which is not in the repository"; failed=1; }
  done < <(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' "$doc" |
    grep -oE '(^|[^A-Za-z0-9_./-])(app|console|host|tests|tools|bench|fuzz|docs|cmake|debian)/[A-Za-z0-9_./*<>-]*' |
    sed -E 's/^[^a-z]//' | sort -u)
done
[ "$failed" -eq 0 ] || exit 1
echo "every path the docs name exists"
