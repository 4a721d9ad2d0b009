#!/usr/bin/env bash
# build_example.sh BUILD_DIR EXAMPLE_DIR TOOLCHAIN_FILE: installs the library of BUILD_DIR into a
# folder of its own, builds the example against that installation only, and runs it.
set -euo pipefail
build=$1 example=$2 toolchain=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work="$build/package-test"
rm -rf "$work"
cmake --install "$build" --prefix "$work/install" >/dev/null
cmake -S "$example" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_PREFIX_PATH="$work/install" >/dev/null
cmake --build "$work/build" >/dev/null
# The example's own build folder has no Wine prefix: run it in the library build's one.
export WINEPREFIX="${WINEPREFIX:-$build/wineprefix}"
"$here/../../tools/wine-run" "$work/build/page_change.exe"
