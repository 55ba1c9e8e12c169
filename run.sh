#!/usr/bin/env bash
# Builds the suite with the runtime packages alone, installs it into ./out and runs `velmora` in the
# current directory with the arguments given: the suite menu, or one program of the suite:
#   ./run.sh             ./run.sh creditors             ./run.sh lenders --help
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh" run
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$build" >&2  # standard output is the program's alone
# What an older build left in ./out is not this build's: the programs and the command go afresh.
rm -rf "$here/out/lib/velmora" "$here/out/bin"
cmake --install "$build" --prefix "$here/out" >/dev/null
exec "$here/out/bin/velmora" "$@"
