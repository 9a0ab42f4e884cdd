#!/usr/bin/env bash
# Builds the fuzz targets in build-fuzz and runs each for a fixed time.
#
#   tests/fuzz/run_fuzzers.sh [seconds-per-target]   (default 60)
#
# First every kept regression input is run again; then each target fuzzes
# from its seed corpus. Inputs the fuzzer adds go to build-fuzz/corpus, not
# into the source tree. A crash, leak, timeout or out-of-memory input is
# copied to tests/fuzz/regressions/<target>-NNNN and the script fails.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=${1:-60}
build=build-fuzz
fuzz=tests/fuzz
regressions=$fuzz/regressions

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTARVOLIN_FUZZ=ON -DTARVOLIN_TESTS=OFF >/dev/null
cmake --build "$build" --target fuzz_session fuzz_scanner fuzz_range_table

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# The longest input worth trying: a session of many short answers; a line
# of 255 characters behind the scanner's selector byte; a table's two
# bytes and seven values.
declare -A max_len=([fuzz_session]=4096 [fuzz_scanner]=260 [fuzz_range_table]=37)

next_regression_number() {
  local last=0 file number
  for file in "$regressions"/*-[0-9][0-9][0-9][0-9]; do
    [ -e "$file" ] || continue
    number=${file##*-}
    number=$((10#$number))
    [ "$number" -gt "$last" ] && last=$number
  done
  printf '%04d' $((last + 1))
}

failed=0
for target in fuzz_session fuzz_scanner fuzz_range_table; do
  binary=$build/tests/fuzz/$target
  name=${target#fuzz_}

  kept=("$regressions/$name"-[0-9][0-9][0-9][0-9])
  if [ -e "${kept[0]}" ]; then
    echo "== $target: kept regression inputs"
    if ! "$binary" "${kept[@]}" >/dev/null 2>"$build/$target-regressions.log"; then
      tail -n 40 "$build/$target-regressions.log"
      echo "$target: a kept regression input fails again" >&2
      failed=1
    fi
  fi

  corpus=$build/corpus/$name
  artifacts=$build/artifacts/$name
  rm -rf "$artifacts"
  mkdir -p "$corpus" "$artifacts"
  echo "== $target: fuzzing for $seconds s"
  status=0
  "$binary" "$corpus" "$fuzz/corpus/$name" \
    -max_total_time="$seconds" -max_len="${max_len[$target]}" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$artifacts/" -print_final_stats=1 2>"$build/$target.log" || status=$?
  grep -E '^(#[0-9]+ +DONE|stat::number_of_executed_units|stat::peak_rss_mb|Done )' "$build/$target.log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 60 "$build/$target.log"
    for found in "$artifacts"/*; do
      [ -e "$found" ] || continue
      kept_as=$regressions/$name-$(next_regression_number)
      cp "$found" "$kept_as"
      echo "$target: $(basename "$found") kept as $kept_as" >&2
    done
    echo "$target: failed with status $status" >&2
    failed=1
  fi
done
exit "$failed"
