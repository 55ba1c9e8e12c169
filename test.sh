#!/usr/bin/env bash
# Builds everything and runs every test: once as built for users, once under AddressSanitizer and
# UndefinedBehaviorSanitizer; then, where clang is present, each fuzz target for 30 seconds.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/scripts/deps.sh" test
jobs="$(nproc)"
for variant in plain sanitize; do
  dir="$here/build/test-$variant"
  sanitize=OFF
  bench=ON  # built, not run, so that a benchmark cannot rot unseen
  [ "$variant" = sanitize ] && sanitize=ON && bench=OFF
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_SANITIZE=$sanitize \
        -DVELMORA_BENCH=$bench -DVELMORA_WERROR=ON >/dev/null
  cmake --build "$dir" -j "$jobs"
  echo "== tests ($variant)"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 300
  if [ "$variant" = plain ]; then
    echo "== clang-tidy (the programs' code)"
    "$here/scripts/tidy.sh" "$dir"
  fi
done

# clang with its fuzzing runtime: a one-line target must build.
fuzzer_builds() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe="$(mktemp -d)"
  echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }' >"$probe/p.cpp"
  clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" >/dev/null 2>&1
  local ok=$?
  rm -rf "$probe"
  return $ok
}

if fuzzer_builds; then
  dir="$here/build/test-fuzz"
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DVELMORA_FUZZ=ON -DVELMORA_TESTS=OFF -DVELMORA_WERROR=ON >/dev/null
  cmake --build "$dir" -j "$jobs" --target fuzz_targets
  echo "== fuzz (30 s each)"
  for target in key_decoder record_reader number_text form_reader statement command_line line_editor; do
    work="$(mktemp -d)"
    # New inputs go to the scratch directory; the seeds in fuzz/corpus are only read.
    if ! "$dir/fuzz/${target}_fuzz" -max_total_time=30 -print_final_stats=1 -artifact_prefix="$here/build/" \
         "$work" "$here/fuzz/corpus/$target" >"$work.log" 2>&1; then
      tail -n 40 "$work.log"
      echo "fuzz target $target failed; the input is in build/"
      exit 1
    fi
    grep -E "^(Done|stat::number_of_executed_units)" "$work.log" | sed "s/^/$target: /"
    rm -rf "$work" "$work.log"
  done
else
  echo "== fuzz: skipped (no clang with its fuzzing runtime)"
fi
