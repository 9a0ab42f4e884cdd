#pragma once
// A fast path of the range table: rows of case 1 or 3 solved side by
// side, a group of up to kLanes at once.
//
// It equals the rows computed one at a time through the same formulas
// (the trial of each row, with one fault test at its end, and its checked
// repeat): the same output, the same ending (rows, error with its number
// and place, a solve given up) and every session variable the same. Where
// a row of the group faults or its solve ends otherwise than converged,
// the group gives way, flags cleared and session untouched, and its rows
// go one at a time, which then reports the fault or the end. What the
// rows share (the gas's products in the coefficients, the absolute
// pressure, the mass's product of molar mass and volume) is formed once
// for the group: the same formulas on the same values, so the same
// results, and the same flags raised (they are sticky).
//
// Held by tests/eos/range_table_differential_test.cpp (chosen tables, among
// them a group given up at the iteration bound and one converging at it,
// and random tables, against the table with every store checked) and the
// fuzz target tests/fuzz/fuzz_range_table.cpp (the same comparison on any
// state). It pays for its room in bench/README.md (the dialogue's table).
#include "eos/solver_observer.h"
#include "session/session_state.h"

// Rows of case 1 or 3 solved side by side: the steps of ComputeCase1 and
// ComputeCase3 with the solve taken apart, the solves run in step and each
// iteration's powers of every row's guess formed together, so that the
// x87 unit works on several rows at once. As one trial with one fault test
// at its end, on copies of the session's Reals, one a row; the lanes share
// the session's gas table.
inline constexpr int kLanes = 4;

struct SideBySide {
  explicit SideBySide(const SessionState& s) {
    for (SessionState& lane : lanes) lane = s;
  }
  SessionState lanes[kLanes];
};

// The rows due from Temperature on, at most kLanes, computed into the
// lanes in order; 0 when a row faulted or its solve ended otherwise than
// converged, with the flags then cleared and the session untouched: those
// rows go one at a time. Each lane starts from the session as it is before
// the first of them: a row writes every variable it reads but the given
// values, so the rows before it change nothing it computes but its
// temperature, which each lane is given.
int ComputeSideBySide(const SessionState& s, SolverObserver& observer, SideBySide& side);
