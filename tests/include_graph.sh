#!/usr/bin/env bash
# include_graph.sh SOURCE_DIR: the library's units (a unit is a file stem: x.h and x.cpp) include
# one another without a loop: parts of a unit include parts, an umbrella header is for users.
set -euo pipefail
cd "$1"
# "unit included-unit" for every include of another unit of the library.
edges=$(find vcl core effects controls design packages \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z |
  xargs -0 awk '
    match($0, /^[ \t]*#[ \t]*include[ \t]*"[^"]*"/) {
      included = $0; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
      unit = FILENAME; sub(/\.[^.\/]*$/, "", unit)
      target = included; sub(/\.[^.\/]*$/, "", target)
      if (target != unit && (getline line < included) >= 0) { close(included); print unit, target }
    }')
if ! loops=$(tsort <<<"$edges" 2>&1 >/dev/null) || [ -n "$loops" ]; then
  echo "the include graph of the units has a loop:" >&2
  echo "$loops" >&2
  exit 1
fi
echo "include graph: $(wc -l <<<"$edges") includes between units, no loop"
