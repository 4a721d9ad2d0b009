#!/usr/bin/env bash
# effects_sheet.sh DEMO_EXE OUT_DIR: runs the demo's contact sheet into OUT_DIR and checks that a
# PNG with real content came out (a blank sheet compresses to a few kilobytes).
set -euo pipefail
demo=$1 out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rm -rf "$out"
mkdir -p "$out"
sheet="$out/effects.png"
winsheet="Z:${sheet//\//\\}"
"$here/../../tools/wine-run" "$demo" --effects "$winsheet"
[ -f "$sheet" ] || { echo "the contact sheet was not written" >&2; exit 1; }
signature=$(head -c 8 "$sheet" | od -An -tx1 | tr -d ' \n')
[ "$signature" = 89504e470d0a1a0a ] || { echo "the contact sheet is no PNG" >&2; exit 1; }
size=$(stat -c %s "$sheet")
[ "$size" -gt 200000 ] || { echo "the contact sheet is nearly empty ($size bytes)" >&2; exit 1; }
echo "contact sheet: $sheet ($size bytes)"
