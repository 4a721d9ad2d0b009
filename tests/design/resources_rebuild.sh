#!/usr/bin/env bash
# resources_rebuild.sh BUILD_DIR SOURCE_DIR: the design resources are compiled once, that object
# depends on every file under design/res/ (the resource compiler reports none of them itself),
# and every program that shows the palette or the dialogs embeds it, so that touching any of those
# files rebuilds all of them. Reads the build graph; builds nothing.
set -euo pipefail
build=$1 source=$2
cd "$build"
script="$source/design/kaleidra_design.rc"
fail() { echo "design resources: $*" >&2; exit 1; }

mapfile -t objects < <(ninja -t query "$script" | sed -n '/^  outputs:/,$p' | sed -n 's/^    //p')
[ ${#objects[@]} -eq 1 ] || fail "the script is compiled ${#objects[@]} times: ${objects[*]}"
object=${objects[0]}

inputs=$(ninja -t inputs "$object")
for file in "$source"/design/res/*; do
  grep -qxF "$file" <<<"$inputs" || fail "$object does not depend on $file"
done

for program in packages/kaleidra.dll demo/kaleidra_demo.exe tests/demo_tests.exe tests/design_tests.exe \
               tests/design_form_reader.exe; do
  # Read whole before the search: grep -q would stop reading early, and ninja, cut off, fail.
  program_inputs=$(ninja -t inputs "$program")
  grep -qxF "$object" <<<"$program_inputs" || fail "$program does not embed $object"
done
echo "design resources: one object, rebuilt with every file under design/res/, embedded by every program"
