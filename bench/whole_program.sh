#!/usr/bin/env bash
# The whole program against its plain peer: a redirected session that prints
# a range table (case 1, Nitrogen, 10 litres, 100 psig, from 0 deg F in
# steps of 1), timed against plain_range_table printing the same rows with
# printf, at each table size of SIZES; and the same table from the command
# line as CSV, against the dialogue. Prints, for each size, the median time
# of each with its spread, and the ratios.
#
#   bench/whole_program.sh [BUILD_DIR]      (default: build-bench)
#   SIZES="100000 1000000" RUNS=9 bench/whole_program.sh   (ROWS=N: one size)
#   CPU=9 bench/whole_program.sh     both pinned to that one CPU (taskset)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
sizes=${SIZES:-${ROWS:-100000 1000000}}
runs=${RUNS:-9}
goal=0.5
pin=()
if [ -n "${CPU:-}" ]; then pin=(taskset -c "$CPU"); fi

if [ ! -f "$build/build.ninja" ] && [ ! -f "$build/Makefile" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARVOLIN_BENCH=ON >/dev/null
fi
cmake --build "$build" --target tarvolin plain_range_table >/dev/null
program=$build/tarvolin
peer=$build/bench/plain_range_table

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Median, smallest and largest of a column of numbers.
summary() { sort -g | awk '{ v[NR] = $1 } END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }'; }

echo "whole program against plain_range_table: $runs runs of each, taking turns after a check run of each, output to /dev/null${CPU:+, both on CPU $CPU}"
echo "times are medians [smallest-largest]; a ratio is program/peer, the median of the $runs pairs"
for rows in $sizes; do
  # Gas 5, 70 deg F, case 1, 10 litres and 100 psig; then the table from 0
  # to rows-1 in steps of 1, case 1; then the end.
  printf '5\n70\n1\n10,100\nT\n0,%d,1\n1\nE\n' $((rows - 1)) >"$work/session.in"
  peer_args=(5 0 $((rows - 1)) 1 10 100)
  csv_args=(--gas=5 --range=0,$((rows - 1)),1 --volume=10 --pressure=100 --csv)

  # Both must print every row, or the times compare different work.
  row='^ *-\{0,1\}[0-9][0-9]*\.[0-9][0-9]      '
  "$program" <"$work/session.in" >"$work/program.out"
  "$peer" "${peer_args[@]}" >"$work/peer.out"
  program_rows=$(grep -c "$row" "$work/program.out" || true)
  peer_rows=$(grep -c "$row" "$work/peer.out" || true)
  csv_lines=$("$program" "${csv_args[@]}" | wc -l)
  csv_rows=$((csv_lines - 1))  # less the header
  if [ "$program_rows" != "$rows" ] || [ "$peer_rows" != "$rows" ] || [ "$csv_rows" != "$rows" ]; then
    echo "row counts differ: program $program_rows, peer $peer_rows, csv $csv_rows, expected $rows" >&2
    exit 1
  fi

  TIMEFORMAT='%3R %3U %3S'
  : >"$work/times"
  for _ in $(seq "$runs"); do
    { time "${pin[@]}" "$program" <"$work/session.in" >/dev/null 2>&1; } 2>"$work/one.program"
    { time "${pin[@]}" "$peer" "${peer_args[@]}" >/dev/null 2>&1; } 2>"$work/one.peer"
    { time "${pin[@]}" "$program" "${csv_args[@]}" >/dev/null 2>&1; } 2>"$work/one.csv"
    # wall, CPU (user + system) of the program, then of the peer, then the
    # wall time of the CSV table
    paste -d' ' "$work/one.program" "$work/one.peer" "$work/one.csv" |
      awk '{ print $1, $2 + $3, $4, $5 + $6, $7 }' >>"$work/times"
  done
  read -r p p_lo p_hi < <(awk '{ print $1 }' "$work/times" | summary)
  read -r q q_lo q_hi < <(awk '{ print $3 }' "$work/times" | summary)
  read -r r r_lo r_hi < <(awk '{ print $1 / $3 }' "$work/times" | summary)
  read -r c c_lo c_hi < <(awk '{ print $2 / $4 }' "$work/times" | summary)
  read -r v v_lo v_hi < <(awk '{ print $5 }' "$work/times" | summary)
  read -r w w_lo w_hi < <(awk '{ print $5 / $1 }' "$work/times" | summary)
  awk -v rows="$rows" -v p="$p" -v pl="$p_lo" -v ph="$p_hi" -v q="$q" -v ql="$q_lo" -v qh="$q_hi" \
    -v r="$r" -v rl="$r_lo" -v rh="$r_hi" -v c="$c" -v cl="$c_lo" -v ch="$c_hi" -v goal="$goal" \
    -v v="$v" -v vl="$v_lo" -v vh="$v_hi" -v w="$w" -v wl="$w_lo" -v wh="$w_hi" 'BEGIN {
    printf "%d rows\n", rows
    printf "  tarvolin            %7.3f s [%.3f-%.3f]  %9.0f rows/s\n", p, pl, ph, rows / p
    printf "  plain_range_table   %7.3f s [%.3f-%.3f]  %9.0f rows/s\n", q, ql, qh, rows / q
    printf "  ratio               %7.2fx [%.2f-%.2f]  goal <= %.1fx: %s   (CPU time %.2fx [%.2f-%.2f])\n", r, rl, rh, goal, (r <= goal) ? "met" : "missed", c, cl, ch
    printf "  tarvolin --csv      %7.3f s [%.3f-%.3f]  %9.0f rows/s\n", v, vl, vh, rows / v
    printf "  csv / dialogue      %7.2fx [%.2f-%.2f]\n", w, wl, wh
  }'
done
