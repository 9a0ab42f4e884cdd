#include "dialogue/solver_lines.h"

void SolverLines::IterationDifference(Real difference) {
  printer_.PrintString("Difference by Newton method =", ItemEnd::Continue);
  printer_.PrintNumber(difference, ItemEnd::EndLine);
}

void PrintNotConverged(Printer& printer) { printer.PrintString("Newton method did not converge", ItemEnd::EndLine); }
