#!/usr/bin/env bash
# Builds the suite, installs it into ./out and runs one program in the current directory:
#   ./run.sh creditors        (or lenders, receivables, chattels, guidebook)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
program="${1:?usage: ./run.sh PROGRAM (creditors, lenders, ...)}"
"$here/scripts/deps.sh"
cmake -S "$here" -B "$here/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$here/build/release"
cmake --install "$here/build/release" --prefix "$here/out" >/dev/null
exec "$here/out/bin/$program"
