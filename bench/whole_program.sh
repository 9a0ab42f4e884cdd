#!/usr/bin/env bash
# The whole program against its plain peer: a redirected session that prints
# a range table of ROWS rows (case 1, Nitrogen, 10 litres, 100 psig, from
# 0 deg F in steps of 1), timed against plain_range_table printing the same
# rows with printf. Prints the median times, their ratio and rows per second.
#
#   bench/whole_program.sh [BUILD_DIR]      (default: build-bench)
#   ROWS=100000 RUNS=9 bench/whole_program.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
rows=${ROWS:-100000}
runs=${RUNS:-9}

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVOLIN_BENCH=ON >/dev/null
fi
cmake --build "$build" --target tarvolin plain_range_table >/dev/null
program=$build/tarvolin
peer=$build/bench/plain_range_table

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# First pass: gas 5, 70 deg F, case 1, 10 litres and 100 psig; then the
# table from 0 to ROWS-1 in steps of 1, case 1; then the end.
printf '5\n70\n1\n10,100\nT\n0,%d,1\n1\nE\n' $((rows - 1)) >"$work/session.in"

# Both must print every row, or the times compare different work.
row='^ *-\{0,1\}[0-9][0-9]*\.[0-9][0-9]      '
"$program" <"$work/session.in" >"$work/program.out"
"$peer" 5 0 $((rows - 1)) 1 10 100 >"$work/peer.out"
program_rows=$(grep -c "$row" "$work/program.out" || true)
peer_rows=$(grep -c "$row" "$work/peer.out" || true)
if [ "$program_rows" != "$rows" ] || [ "$peer_rows" != "$rows" ]; then
  echo "row counts differ: program $program_rows, peer $peer_rows, expected $rows" >&2
  exit 1
fi

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

if command -v hyperfine >/dev/null; then
  method="hyperfine, $runs runs each after a warm-up"
  hyperfine --warmup 1 --runs "$runs" --export-csv "$work/times.csv" --style none \
    "'$program' <'$work/session.in' >/dev/null" \
    "'$peer' 5 0 $((rows - 1)) 1 10 100 >/dev/null" >/dev/null
  # command,mean,stddev,median,user,system,min,max: the median, and the
  # mean user plus system time.
  read -r program_time program_cpu < <(awk -F, 'NR == 2 { print $4, $5 + $6 }' "$work/times.csv")
  read -r peer_time peer_cpu < <(awk -F, 'NR == 3 { print $4, $5 + $6 }' "$work/times.csv")
else
  method="bash time around each run, $runs runs each, the two taking turns, after a warm-up"
  TIMEFORMAT='%3R %3U %3S'
  "$program" <"$work/session.in" >/dev/null
  "$peer" 5 0 $((rows - 1)) 1 10 100 >/dev/null
  : >"$work/program.times"
  : >"$work/peer.times"
  for _ in $(seq "$runs"); do
    { time "$program" <"$work/session.in" >/dev/null 2>&1; } 2>>"$work/program.times"
    { time "$peer" 5 0 $((rows - 1)) 1 10 100 >/dev/null 2>&1; } 2>>"$work/peer.times"
  done
  program_time=$(awk '{ print $1 }' "$work/program.times" | median)
  peer_time=$(awk '{ print $1 }' "$work/peer.times" | median)
  program_cpu=$(awk '{ print $2 + $3 }' "$work/program.times" | median)
  peer_cpu=$(awk '{ print $2 + $3 }' "$work/peer.times" | median)
fi

# The wall-clock ratio is the figure; the CPU-time ratio (user + system)
# moves less when other work shares the machine.
awk -v rows="$rows" -v p="$program_time" -v q="$peer_time" -v pc="$program_cpu" -v qc="$peer_cpu" \
  -v method="$method" 'BEGIN {
  printf "whole program, %d table rows (%s; medians, output to /dev/null)\n", rows, method
  printf "  tarvolin            %8.3f s  %10.0f rows/s   CPU %.3f s\n", p, rows / p, pc
  printf "  plain_range_table   %8.3f s  %10.0f rows/s   CPU %.3f s\n", q, rows / q, qc
  printf "  ratio               %8.2fx   goal <= 2.0x: %s   (CPU time: %.2fx)\n", p / q, (p / q <= 2.0) ? "met" : "missed", pc / qc
}'
