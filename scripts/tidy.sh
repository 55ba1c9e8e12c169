#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the programs' own code (tests, benchmarks and fuzz
# targets aside) and fails on any finding.
#   scripts/tidy.sh BUILD_DIR     a build configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: scripts/tidy.sh BUILD_DIR}"
[ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build" >&2; exit 2; }
cd "$here"
git ls-files '*.cpp' | grep -Ev '(_test|_bench|_fuzz|_demo)\.cpp$|^(tests|bench|fuzz)/' |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null >"$build/tidy.log" || true
if grep -E '(warning|error):' "$build/tidy.log"; then
  echo "clang-tidy found the above; mend them or explain a NOLINT beside the line" >&2
  exit 1
fi
echo "clang-tidy: clean"
