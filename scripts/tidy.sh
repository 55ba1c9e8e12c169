#!/usr/bin/env bash
# Runs clang-tidy with the root .clang-tidy over the programs' own code (tests, benchmarks and fuzz
# targets aside) and fails on any finding: a function grown past the complexity threshold fails the
# test command like any other.
#   scripts/tidy.sh BUILD_DIR     a build configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:?usage: scripts/tidy.sh BUILD_DIR}"
[ -f "$build/compile_commands.json" ] || { echo "no compile_commands.json in $build" >&2; exit 2; }
cd "$here"
git ls-files '*.cpp' | grep -Ev '(_test|_bench|_fuzz|_demo)\.cpp$|^(tests|bench|fuzz)/' |
  xargs -P "$(nproc)" -n 4 clang-tidy -p "$build" --quiet 2>/dev/null >"$build/tidy.log" || true
found="$(grep -E '^/.*:[0-9]+:[0-9]+: (warning|error): ' "$build/tidy.log" | sed "s|^$here/||" | sort -u || true)"
if [ -n "$found" ]; then
  echo "$found"
  echo "clang-tidy found the above (full text in $build/tidy.log): mend them" >&2
  exit 1
fi
echo "clang-tidy: no finding"

# The console's inner headers (its state and the terminal back end) are its own: the programs reach
# the terminal only through console.hpp and port.hpp. The narrow glyph table is plain data the
# statement's text also folds its characters with.
inner="$(git grep -n -E '#include "kit/console/(console_state\.hpp|terminal/)' -- '*.cpp' '*.hpp' |
  grep -Ev '^(kit/console|tests|bench|fuzz)/' |
  grep -v '"kit/console/terminal/narrow_glyphs.hpp"' || true)"
if [ -n "$inner" ]; then
  echo "$inner"
  echo "the above include the console's inner headers: use kit/console/console.hpp or port.hpp" >&2
  exit 1
fi
echo "includes: the console's inner headers stay inside it"
