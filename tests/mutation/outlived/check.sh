#!/bin/sh
# The mutation run on the tree beside this script: the mutant that leaves a
# process running is named, the process is ended, and the run fails.
here=$(cd "$(dirname "$0")" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
bash "$here/../run_mutants.sh" -w 1 -j 1 -t "$here" -k "$scratch" "$here/mutants.txt" >"$scratch/out" 2>&1 || status=$?
cat "$scratch/out"
if [ "$status" = 0 ]; then
  echo "check: the run passed although a mutant left a process running"
  exit 1
fi
if pgrep -f "$scratch/.*/spinner" >/dev/null; then
  echo "check: the process the mutant left is still running"
  pkill -KILL -f "$scratch/.*/spinner"
  exit 1
fi
grep -q "^leaves-a-process: 1 processes of its build outlived its tests" "$scratch/out" || {
  echo "check: the mutant that left a process is not named"
  exit 1
}
grep -q "^killed .* fails " "$scratch/out" || { echo "check: the failing mutant is not killed"; exit 1; }
echo "check: passed"
