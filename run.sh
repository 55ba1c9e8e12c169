#!/usr/bin/env bash
# Builds the suite with the runtime packages alone, installs it into ./out and runs one program in
# the current directory, with any further arguments passed on:
#   ./run.sh creditors             ./run.sh lenders --help
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh" run
build="$here/build/release"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_TESTS=OFF >/dev/null
cmake --build "$build" >&2  # standard output is the program's alone
cmake --install "$build" --prefix "$here/out" >/dev/null

# The programs this build installed (not whatever an older build left in ./out).
programs=()
while IFS= read -r file; do
  case "$file" in "$here/out/bin/"*) programs+=("${file##*/}") ;; esac
done <"$build/install_manifest.txt"
usage() { echo "usage: ./run.sh PROGRAM [ARGUMENTS...]   programs: ${programs[*]}" >&2; }

if [ $# -eq 0 ]; then
  usage
  exit 2
fi
program="$1"
shift
for known in "${programs[@]}"; do
  [ "$known" = "$program" ] && exec "$here/out/bin/$program" "$@"
done
echo "run.sh: '$program' is not a program of this build" >&2
usage
exit 2
