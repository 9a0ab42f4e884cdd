#pragma once
// The command line's exit statuses, as diff and grep use theirs.
inline constexpr int kStatusDone = 0;
// A state could not be computed: impossible, a fault, no convergence, no
// physical result; in a batch, any record.
inline constexpr int kStatusNotComputed = 1;
// Trouble: a refused command line, a malformed states file, a failed
// stream.
inline constexpr int kStatusTrouble = 2;
