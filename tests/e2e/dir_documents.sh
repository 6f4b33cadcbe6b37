#!/usr/bin/env bash
# Started as the desktop entry starts it, graf keeps its graphs in the documents
# directory's graf folder, made when first needed.
source "$2/tests/e2e/lib/common.sh"
export HOME="$work/home"
unset XDG_CONFIG_HOME
mkdir -p "$HOME/.config" "$work/elsewhere"
printf 'XDG_DOCUMENTS_DIR="$HOME/Dokumenty"\n' >"$HOME/.config/user-dirs.dirs"
cd "$work/elsewhere"
printf '%31s1\r1\rjedna\r4\r%30sxa\rnovy\r' | "$graf" --headless --dir-documents
[ -s "$HOME/Dokumenty/graf/novy.grf" ] || { echo "not saved in Dokumenty/graf"; ls -R "$work"; exit 1; }
echo "documents folder ok"
