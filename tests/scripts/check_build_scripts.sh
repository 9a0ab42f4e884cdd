#!/usr/bin/env bash
# ./tarvolin-run and ./tarvolin-test on machines made up for the purpose: a
# copy of the scripts, and a bin folder with the commands of this one but
# its compilers, package tools and build tools (the case's own bin folder
# comes first on PATH). cmake, ninja and ctest are
# stand-ins that log their arguments and leave what a configure leaves;
# compilers are put in by each case. Nothing is installed: without apt-get
# and sudo, ensure-packages can only name what is missing.
#
#   check_build_scripts.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# The bin folder: every command of the machine but those the cases decide.
base="$work/base-bin"
mkdir -p "$base"
for folder in /usr/local/bin /usr/bin /bin; do
  [ -d "$folder" ] && cp -sn "$folder"/* "$base"/ 2>/dev/null || true
done
(
  cd "$base"
  rm -f c++* g++* gcc* cc clang* *-g++* *-gcc* *-c++* apt apt-get sudo cmake ninja ctest
)

stand_in() {
  printf '#!/bin/sh\necho "$(basename "$0") $*" >> "$STAND_IN_LOG"\n' >"$1"
  chmod +x "$1"
}

# cmake as far as the scripts see it: a configure fails while
# CONFIGURE_FAILS is set, leaving a cache and no build.ninja; otherwise it
# keeps the compiler of an existing cache (as CMake does), else takes CXX.
write_cmake() {
  cat >"$1/cmake" <<'CMAKE'
#!/usr/bin/env bash
echo "cmake $* CXX=${CXX:-}" >>"$STAND_IN_LOG"
if [ "$1" = --build ]; then
  if [ ! -f "$2/build.ninja" ]; then
    echo "ninja: error: loading 'build.ninja': No such file or directory"
    exit 1
  fi
  printf '#!/bin/sh\necho "tarvolin ran $*"\n' >"$2/tarvolin"
  chmod +x "$2/tarvolin"
  exit 0
fi
dir=""
fresh=0
tests=ON
while [ $# -gt 0 ]; do
  case "$1" in
    -B) dir=$2; shift ;;
    --fresh) fresh=1 ;;
    -DTARVOLIN_TESTS=*) tests=${1#-DTARVOLIN_TESTS=} ;;
  esac
  shift
done
mkdir -p "$dir"
cache="$dir/CMakeCache.txt"
[ "$fresh" -eq 1 ] && rm -f "$cache"
compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:FILEPATH=//p' "$cache" 2>/dev/null)
if [ -z "$compiler" ] && [ -n "${CXX:-}" ]; then compiler=$(command -v "${CXX%% *}"); fi
if [ -z "$compiler" ]; then compiler=$(command -v c++ || command -v g++ || command -v clang++); fi
if [ -n "${CONFIGURE_FAILS:-}" ]; then
  echo "CMake Error: the configure failed" >&2
  touch "$cache"
  exit 1
fi
printf 'CMAKE_CXX_COMPILER:FILEPATH=%s\nTARVOLIN_TESTS:BOOL=%s\n' "$compiler" "$tests" >"$cache"
touch "$dir/build.ninja"
CMAKE
  chmod +x "$1/cmake"
}

# A fresh checkout and a machine with the given compilers; prints the
# checkout's folder.
machine() {
  local name=$1
  shift
  local root="$work/$name"
  mkdir -p "$root/checkout/.ci" "$root/bin"
  cp "$source_dir/tarvolin-run" "$source_dir/tarvolin-test" "$root/checkout/"
  cp "$source_dir"/.ci/* "$root/checkout/.ci/"
  write_cmake "$root/bin"
  stand_in "$root/bin/ninja"
  stand_in "$root/bin/ctest"
  for compiler in "$@"; do stand_in "$root/bin/$compiler"; done
  echo "$root"
}

# Runs a script of the machine, its output in $root/out; the status is kept.
run() {
  local root=$1
  shift
  set +e
  env -i HOME="$root" PATH="$root/bin:$base" STAND_IN_LOG="$root/log" "$@" >"$root/out" 2>&1
  status=$?
  set -e
}

# 1. A configure that failed once: the next run configures again.
for script in tarvolin-run tarvolin-test; do
  root=$(machine "half-made-$script" g++)
  run "$root" CONFIGURE_FAILS=1 "$root/checkout/$script"
  [ "$status" -ne 0 ] || fail "$script: the failing configure was taken as done"
  grep -q 'CMake Error' "$root/out" || fail "$script: the configure's error was not shown: $(cat "$root/out")"
  run "$root" "$root/checkout/$script"
  [ "$status" -eq 0 ] || fail "$script: after a failed configure: status $status: $(cat "$root/out")"
  grep -q "loading 'build.ninja'" "$root/out" && fail "$script: ninja met the half-made tree"
done
grep -q 'tarvolin ran' "$work/half-made-tarvolin-run/out" || fail "tarvolin-run: the program did not run"
grep -q '^ctest ' "$work/half-made-tarvolin-test/log" || fail "tarvolin-test: the tests did not run"

# 2. CXX=clang++ on a machine with clang and no g++: both scripts build with it.
for script in tarvolin-run tarvolin-test; do
  root=$(machine "clang-only-$script" clang++)
  run "$root" CXX=clang++ "$root/checkout/$script" --version
  [ "$status" -eq 0 ] || fail "$script: CXX=clang++ without g++: status $status: $(cat "$root/out")"
  grep -q "CMAKE_CXX_COMPILER:FILEPATH=$root/bin/clang++" "$root/checkout/build/CMakeCache.txt" 2>/dev/null ||
    fail "$script: not configured for clang++"
done

# 3. A compiler that is missing: the package that provides it is named.
cases=("|g++" "clang++|clang" "clang++-14 -stdlib=libc++|clang-14" "g++-12|g++-12")
for case in "${cases[@]}"; do
  cxx=${case%%|*}
  package=${case#*|}
  root=$(machine "missing-${package}")
  run "$root" ${cxx:+CXX="$cxx"} "$root/checkout/tarvolin-run"
  [ "$status" -ne 0 ] || fail "CXX='$cxx' with no compiler: the build went on"
  grep -qF "missing $package; install them with: apt-get update && apt-get install -y --no-install-recommends $package" "$root/out" ||
    fail "CXX='$cxx': $package was not asked for: $(cat "$root/out")"
done
root=$(machine missing-unknown)
run "$root" CXX=/opt/nowhere/c++ "$root/checkout/tarvolin-run"
[ "$status" -ne 0 ] && grep -q 'CXX names /opt/nowhere/c++, which is not installed' "$root/out" ||
  fail "an unknown missing CXX: $(cat "$root/out")"

# 4. A tree built with g++, then CXX=clang++: configured afresh for clang++;
#    the same compiler again leaves the tree alone.
root=$(machine switch g++ clang++)
run "$root" "$root/checkout/tarvolin-test"
grep -q "FILEPATH=$root/bin/g++" "$root/checkout/build/CMakeCache.txt" || fail "switch: not first built with g++"
run "$root" CXX=clang++ "$root/checkout/tarvolin-test"
[ "$status" -eq 0 ] || fail "switch: status $status: $(cat "$root/out")"
grep -q "FILEPATH=$root/bin/clang++" "$root/checkout/build/CMakeCache.txt" || fail "switch: CXX=clang++ was not honoured"
: >"$root/log"
run "$root" CXX=clang++ "$root/checkout/tarvolin-test"
grep -q -- '-B' "$root/log" && fail "switch: configured again for the same compiler"

# 5. Options given for a tree already configured reach it, without
#    starting it afresh.
root=$(machine options g++)
run "$root" "$root/checkout/tarvolin-test"
: >"$root/log"
run "$root" "$root/checkout/.ci/configure-build" "$root/checkout/build" -DTARVOLIN_ASSERTS=OFF
[ "$status" -eq 0 ] || fail "options: status $status: $(cat "$root/out")"
grep -q -- '-DTARVOLIN_ASSERTS=OFF' "$root/log" || fail "options: the option did not reach the configured tree"
grep -q -- '--fresh' "$root/log" && fail "options: the configured tree was started afresh"

[ "$failures" -eq 0 ] && echo "all cases passed"
exit $((failures > 0))
