#pragma once
// What a solve has to show while it runs. The engine prints nothing: its
// caller decides how each iteration's difference is shown, or whether.
#include "console/number/real_arithmetic.h"

class SolverObserver {
 public:
  // The difference between an iteration's new guess and its old one, as
  // stored; told while the increment is not positive.
  virtual void IterationDifference(Real difference) = 0;

 protected:
  ~SolverObserver() = default;
};

// Shows nothing: for callers that want only the figures.
class SilentSolver final : public SolverObserver {
 public:
  void IterationDifference(Real) override {}
};
