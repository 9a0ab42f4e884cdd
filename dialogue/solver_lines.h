#pragma once
// The lines the dialogue shows for a solve: each iteration's difference
// while the increment is not positive, and the message when the solver
// gave up.
#include "console/output/printer.h"
#include "eos/solver_observer.h"

class SolverLines final : public SolverObserver {
 public:
  explicit SolverLines(Printer& printer) : printer_(printer) {}
  void IterationDifference(Real difference) override;

 private:
  Printer& printer_;
};

void PrintNotConverged(Printer& printer);
