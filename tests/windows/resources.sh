#!/usr/bin/env bash
# graf.exe carries what Windows reads from a program before it runs it: a manifest that
# asks for the screen's own pixels on every monitor and for long paths, and a version
# resource with the product, its version and a description (Properties, Details). Each
# is read back from the built program; Wine then starts it with that manifest.
# Arguments: graf.exe. Needs python3 and wine.
set -euo pipefail
exe=$(realpath "$1")
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
command -v wine >/dev/null || { echo "no wine"; exit 77; }
export WINEDEBUG=-all
walk="$(dirname "$0")/lib/pe_resources.py"
version=$(sed -n 's/^project(graf VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")

manifest=$(python3 "$walk" "$exe" manifest)
for setting in '<dpiAwareness[^>]*>PerMonitorV2' '<dpiAware[^>]*>true/pm<' \
  '<longPathAware[^>]*>true<' "<assemblyIdentity[^>]*version=\"$version.0\"" \
  'requestedExecutionLevel level="asInvoker"'; do
  grep -q -- "$setting" <<<"$manifest" || { echo "the manifest lacks $setting:"; echo "$manifest"; exit 1; }
done
# Windows refuses to start a program whose manifest is not well-formed XML.
python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parseString(sys.stdin.buffer.read())' <<<"$manifest" ||
  { echo "the manifest is not well-formed XML"; exit 1; }

strings=$(python3 "$walk" "$exe" version)
for entry in "ProductName=graf" "ProductVersion=$version" "FileVersion=$version" \
  "OriginalFilename=graf.exe" "FileDescription=graf, a bar-chart program"; do
  grep -qxF -- "$entry" <<<"$strings" || { echo "the version resource lacks $entry:"; echo "$strings"; exit 1; }
done

shown=$(wine "$exe" --version </dev/null | tr -d '\r')
[ "$shown" = "graf $version" ] || { echo "graf.exe --version says: $shown"; exit 1; }
echo "graf.exe's manifest and version resource ok"
