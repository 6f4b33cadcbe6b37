#!/usr/bin/env bash
# The usage line, the rest of --help, the man page and the README's "Host options"
# section name the same options, so that none of them falls behind when an option comes
# or goes. A failure names each option that is missing and where.
source "$2/tests/e2e/lib/common.sh"

# Long option names only: "--terminal=pixels" names --terminal, "--terminal-colors=D"
# names --terminal-colors.
option_names() { grep -oE -- '--[a-z][a-z0-9]*(-[a-z0-9]+)*' | sort -u || true; }

# A bad option is answered with the usage line; --help starts with it.
{ "$graf" --no-such-option 2>&1 >/dev/null </dev/null || true; } | grep '^usage:' |
  option_names >"$work/usage"
"$graf" --help | tail -n +2 | option_names >"$work/--help"
# In roff "\-" is a minus and "\fB".."\fR" change the font. The BROWSER section names
# the options of ./run, not graf's.
awk '/^\.SH / { skip = ($0 == ".SH BROWSER") } !skip' "$source_dir/docs/graf.1" |
  sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' | option_names >"$work/docs-graf.1"
# The rest of the README names other commands' options too (./run --web, cmake --install).
awk '/^## / { inside = ($0 == "## Host options") } inside' "$source_dir/README.md" |
  option_names >"$work/README-host-options"

sources=("the usage line" "--help" "docs/graf.1" "README.md (## Host options)")
files=("$work/usage" "$work/--help" "$work/docs-graf.1" "$work/README-host-options")
for i in "${!files[@]}"; do
  [ -s "${files[$i]}" ] || { echo "${sources[$i]} names no options at all"; exit 1; }
done

failed=0
while read -r option; do
  named=() missing=()
  for i in "${!files[@]}"; do
    if grep -qxF -- "$option" "${files[$i]}"; then named+=("${sources[$i]}"); else missing+=("${sources[$i]}"); fi
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "$option: named in $(IFS=,; echo "${named[*]}" | sed 's/,/, /g'); missing from $(IFS=,; echo "${missing[*]}" | sed 's/,/, /g')"
    failed=1
  fi
done < <(sort -u "${files[@]}")
[ "$failed" -eq 0 ] || exit 1
echo "the same $(wc -l <"$work/--help") options in the usage line, --help, docs/graf.1 and the README"
