#!/usr/bin/env bash
# Line and branch coverage of each library by the whole test suite, with
# clang's source-based coverage, in build-coverage:
#
#   tests/coverage.sh            the table of libraries
#   tests/coverage.sh FILE...    also each file's uncovered lines and branches
#
# Every process the tests start counts: the test programs, and tarvolin as
# the transcripts and the terminal sessions run it.
set -euo pipefail
cd "$(dirname "$0")/.."
.ci/ensure-packages cmake ninja-build clang llvm libgtest-dev libncurses-dev tmux
build=build-coverage
jobs=$(nproc)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
quietly() {
  if ! "$@" >"$log" 2>&1; then
    grep -v '^\[[0-9]*/[0-9]*\] ' "$log" >&2 || true
    exit 1
  fi
}
quietly cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ -DTARVOLIN_COVERAGE=ON
quietly cmake --build "$build" -j"$jobs"

profiles=$PWD/$build/profiles
rm -rf "$profiles"
mkdir -p "$profiles"
LLVM_PROFILE_FILE="$profiles/%p-%m.profraw" quietly ctest --test-dir "$build" -j"$jobs" --output-on-failure
llvm-profdata merge -sparse "$profiles"/*.profraw -o "$build/coverage.profdata"

objects=("$build/tarvolin")
for binary in "$build"/tests/tarvolin_tests "$build"/tests/tarvolin_number_tests \
  "$build"/tests/allocation/tarvolin_allocation_test; do
  [ -x "$binary" ] && objects+=(-object "$binary")
done
# Functions of the test programs that share a name (main) are reported as
# mismatched; they are not the libraries'.
report() { llvm-cov report "${objects[@]}" -instr-profile="$build/coverage.profdata" "$@" 2>/dev/null; }

# One row a library: the TOTAL of its own files. Columns of llvm-cov's
# TOTAL: regions (3), functions (3), lines (3), branches (3).
printf '%-18s %8s %7s %9s %8s\n' library lines covered branches covered
for folder in console/number console/output console/input console/terminal console session gasdata eos dialogue; do
  files=("$folder"/*.cpp "$folder"/*.h)
  library=${folder/\//_}
  report "${files[@]}" | awk -v name="$library" '$1 == "TOTAL" {
    printf "%-18s %8d %7s %9d %8s\n", name, $8, $10, $11, $13 }'
done
report $(for f in console/number console/output console/input console/terminal console session gasdata eos dialogue; do
  ls "$f"/*.cpp "$f"/*.h; done) | awk '$1 == "TOTAL" { printf "%-18s %8d %7s %9d %8s\n", "all", $8, $10, $11, $13 }'

if [ $# -gt 0 ]; then
  llvm-cov show "${objects[@]}" -instr-profile="$build/coverage.profdata" -show-branches=count \
    -show-line-counts-or-regions "$@" | grep -E '^ *[0-9]+\| +0\||Branch \(.*(True|False): 0' || true
fi
