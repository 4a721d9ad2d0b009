#!/usr/bin/env bash
# build_example.sh BUILD_DIR SOURCE_DIR TOOLCHAIN_FILE: installs the library of BUILD_DIR into a
# folder of its own, builds the applications of SOURCE_DIR/examples against that installation
# only, with the static library and with the DLL, and runs each. Every C++ block of the README must be one of these applications' main.cpp,
# word for word, so that what the README shows is what is built and run here.
set -euo pipefail
build=$1 source=$2 toolchain=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work="$build/package-test"
rm -rf "$work"
mkdir -p "$work/readme"

awk -v out="$work/readme" '
  /^```cpp[[:space:]]*$/ { n++; file = sprintf("%s/block%d.cpp", out, n); inside = 1; printf "" > file; next }
  /^```[[:space:]]*$/ && inside { inside = 0; close(file); next }
  inside { print > file }
' "$source/README.md"
for block in "$work"/readme/block*.cpp; do
  [ -e "$block" ] || break
  found=""
  for main in "$source"/examples/*/main.cpp; do
    if cmp -s "$block" "$main"; then found=$main; break; fi
  done
  if [ -z "$found" ]; then
    echo "README code block $(basename "$block" .cpp) is not the main.cpp of any example:" >&2
    cat "$block" >&2
    exit 1
  fi
done

cmake --install "$build" --prefix "$work/install" >/dev/null
cmake -S "$source/examples" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$work/install" >/dev/null
cmake --build "$work/build" >/dev/null
# The examples' own build folder has no Wine prefix: they run in the library build's one, and
# find the installed DLL on Wine's search path.
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
export WINEPATH="$work/install/bin"
for main in "$source"/examples/*/main.cpp; do
  example=$(basename "$(dirname "$main")")
  for name in "$example" "${example}_dll"; do
    echo "running $name"
    if ! "$here/../../tools/wine-run" "$work/build/$name.exe"; then
      echo "example $name failed" >&2
      exit 1
    fi
  done
done
