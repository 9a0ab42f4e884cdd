// SolveMolarVolume for the ten gases at several states, against the same
// Newton iteration written plainly in double with std::pow.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "console/base/errors.h"
#include "eos/calculation_cases.h"
#include "eos/molar_volume_solver.h"
#include "gasdata/gas_table.h"
#include "bench/plain_newton.h"

namespace {

struct GasState {
  Real gasNumber;
  Real temperatureK;
  Real pressureAtm;
};

// Every gas at -100, 32, 70, 212 and 500 deg F and 0, 100 and 1000 psig,
// less any state the solver gives up on (none is expected).
std::vector<GasState> SolvableStates(SessionState& s, SolverObserver& observer) {
  std::vector<GasState> states;
  for (int gas = 1; gas <= GasTable::kRows; ++gas) {
    for (Real temperature : {-100.0f, 32.0f, 70.0f, 212.0f, 500.0f}) {
      for (Real gauge : {0.0f, 100.0f, 1000.0f}) {
        s.GasNumber = static_cast<Real>(gas);
        s.Temperature = temperature;
        s.PressureGauge = gauge;
        GaugeToAbsolute(s);
        FahrenheitToKelvin(s);
        try {
          if (SolveMolarVolume(s, observer)) states.push_back({s.GasNumber, s.TemperatureK, s.PressureAtm});
        } catch (const RaisedError&) {
          // a fault: not a state to time
        }
      }
    }
  }
  return states;
}

// Counts what a solve tells: with a positive increment, nothing.
struct CountedDifferences final : SolverObserver {
  void IterationDifference(Real) override { ++told; }
  long told = 0;
};

struct Fixture {
  Fixture() {
    LoadGasTable(s);
    s.Increment = 1;  // no diagnostic lines
    states = SolvableStates(s, observer);
  }
  CountedDifferences observer;
  SessionState s;
  std::vector<GasState> states;
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

void BM_SolveMolarVolume(benchmark::State& state) {
  Fixture& f = Shared();
  SessionState& s = f.s;
  if (f.observer.told != 0) state.SkipWithError("the solver told its iterations");
  for (auto _ : state) {
    for (const GasState& gas : f.states) {
      s.GasNumber = gas.gasNumber;
      s.TemperatureK = gas.temperatureK;
      s.PressureAtm = gas.pressureAtm;
      benchmark::DoNotOptimize(SolveMolarVolume(s, f.observer));
      benchmark::DoNotOptimize(s.MolarVolume);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.states.size()));
  state.SetLabel(std::to_string(f.states.size()) + " states");
}
BENCHMARK(BM_SolveMolarVolume);

void BM_PlainNewtonDouble(benchmark::State& state) {
  Fixture& f = Shared();
  PlainGas gases[GasTable::kRows + 1] = {};
  for (int gas = 1; gas <= GasTable::kRows; ++gas) {
    const GasRecord& row = f.s.Gases.Row(gas);
    gases[gas] = {row.A0, row.a, row.B0, row.b, row.c};
  }
  const double R = f.s.GasConstant;
  for (auto _ : state) {
    for (const GasState& gas : f.states) {
      benchmark::DoNotOptimize(PlainMolarVolume(gases[static_cast<int>(gas.gasNumber)], gas.temperatureK,
                                                gas.pressureAtm, R));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * f.states.size()));
  state.SetLabel(std::to_string(f.states.size()) + " states");
}
BENCHMARK(BM_PlainNewtonDouble);

// Where the solver spends its time: the fault check behind every stored
// value and every power, and the powers themselves (2^(n log2 |x|) with
// the x87 arithmetic, the exact power rounded once with the software one).
void BM_CheckArithmeticFaults(benchmark::State& state) {
  for (auto _ : state) CheckArithmeticFaults();
}
BENCHMARK(BM_CheckArithmeticFaults);

void BM_Power(benchmark::State& state) {
  // Two bases in turn, so that every call forms its logarithm and power
  // afresh instead of handing out the last base's.
  Extended bases[2] = {ExtendedFromBits(0x4000, 0xC59CE075F6FD21FFu),   // 3.0877
                       ExtendedFromBits(0x4000, 0xC605BC01A36E2EB2u)};  // 3.0941
  int next = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(bases);
    benchmark::DoNotOptimize(Power(bases[next], 3));
    next ^= 1;
  }
}
BENCHMARK(BM_Power);

}  // namespace
