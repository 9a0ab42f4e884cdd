// A search for inputs that tell each fixed formula order from its
// neighbours: the same terms grouped or ordered otherwise, each evaluated
// in extended precision and rounded once to a Real, as the program stores
// it. For every formula and every neighbour it prints the first input
// found where the two give another Real, or that none was found; the rows
// of tests/eos/formula_order_test.cpp come from its output.
//
//   tarvolin_order_search [--trials=N] [--seed=S] [--only=FORMULA] [--exhaustive]
//
// --exhaustive sweeps every finite Real through the formulas of one
// typed value (the conversions), and every Real temperature from 1 K to
// 2^20 K of every gas through the solver's coefficients, instead of
// drawing them, on half the cores: some minutes.
#include <bit>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "console/number/real_arithmetic.h"
#include "gasdata/gas_table.h"

namespace {

// The widest formulas below, Residual and Slope, use six slots. Describe and the near-tie loop in
// main index value by inputNames.size(), so a formula may not name more inputs than this.
constexpr int kMaxInputs = 8;

// One set of arguments for a formula. What value[i] means is set by position alone: a formula's
// draw, its chosen order, its neighbours and its inputNames must agree on it. The array has no
// initializer of its own, so callers write Inputs in{} to start the unused slots at zero.
struct Inputs {
  Real value[kMaxInputs];
  int gas = 0;  // 0: no gas
};

using Order = std::function<Extended(const Inputs&, const GasRecord&)>;

// The same formula in another order. It reads the same Inputs slots as Formula::chosen, so that a
// difference in the result can come from rounding alone.
struct Neighbour {
  const char* name;
  Order order;
};

// One row of the search. The random loop in main calls draw, then hands the same Inputs to chosen
// and to each neighbour through Differ; the sweeps fill the Inputs themselves and skip draw.
struct Formula {
  const char* name;
  // Its length also sets how many values main may replace with near ties and how many Describe
  // prints.
  std::vector<const char*> inputNames;
  // Draws a set of inputs from the formula's domain.
  std::function<void(std::uint64_t&, Inputs&)> draw;
  Order chosen;
  std::vector<Neighbour> neighbours;
  // Sweep leaves the gas at 0 and the other values at zero, so a formula marked here must not
  // depend on them.
  bool oneTypedValue = false;  // value[0] alone varies: --exhaustive sweeps it
  // Formulas sets this at its end, for names that begin with "Coef". SweepTemperatures gives
  // value[1] a fixed 1, so a marked formula must not read it.
  bool temperatureAlone = false;  // value[0] (TemperatureK) and the gas decide it
};

// The caller's state is advanced in place, so the order and number of calls decide every later
// draw. Adding or removing one call changes which inputs a given seed produces.
std::uint64_t Next(std::uint64_t& state) {  // splitmix64
  std::uint64_t z = (state += 0x9E3779B97F4A7C15u);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  return z ^ (z >> 31);
}

// A Real of magnitude between 10^low and 10^high, log-uniform, every
// significand pattern possible; negative when `sign`.
Real Draw(std::uint64_t& state, double low, double high, bool sign = false) {
  // Dropping 11 bits leaves 53, which a double holds exactly, so unit lies in [0, 1) and does not
  // round up to 1.
  const double unit = static_cast<double>(Next(state) >> 11) * 0x1p-53;
  Real value = static_cast<Real>(std::pow(10.0, low + (high - low) * unit));
  // The power of ten settles just the exponent; the 23 fraction bits are then replaced by random
  // ones. The bounds therefore hold to the power of two: with low = -3, 0.001 lies between 2^-10
  // and 2^-9, and the result may be as small as about 0.000977.
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  bits = (bits & 0xFF800000u) | static_cast<std::uint32_t>(Next(state) & 0x7FFFFFu);
  value = std::bit_cast<Real>(bits);
  // The extra random number is consumed only when sign is set, so switching it on also shifts the
  // draws that follow.
  return sign && (Next(state) & 1) ? -value : value;
}

// A typed whole or decimal number as people type them: up to 7 digits,
// up to 3 of them after the point.
Real Typed(std::uint64_t& state, int maxWhole, bool sign = false) {
  const int places = static_cast<int>(Next(state) % 4);
  // Whole part and fraction are joined as one integer and divided once, so the decimal is not a
  // sum of rounded parts: whole 123, places 2 and fraction 45 give 12345, then 123.45. The whole
  // part stays below maxWhole, and zero is a possible result; where that makes a formula divide by
  // zero, Differ discards the input.
  const std::int64_t digits = static_cast<std::int64_t>(Next(state) % static_cast<std::uint64_t>(maxWhole)) *
                                  static_cast<std::int64_t>(std::pow(10, places)) +
                              static_cast<std::int64_t>(Next(state) % static_cast<std::uint64_t>(std::pow(10, places)));
  const Real value = static_cast<Real>(static_cast<double>(digits) / std::pow(10.0, places));
  return sign && (Next(state) & 1) ? -value : value;
}

// Near ties. Two orders of the same terms part only where the exact result
// lies within a few extended units of the midpoint of two Reals, about one
// input in 2^39 drawn at random. They meet there far more often when every
// step but one is exact: so an input is also drawn as a few-bit odd number
// times one of the gas's constants (or 1), scaled by a power of two to the
// magnitude drawn, whenever that product is itself a Real.
Real NearTie(std::uint64_t& state, Real drawn, const GasRecord& gas) {
  // Zero has no exponent to scale to, so it is kept as drawn.
  if (drawn == 0 || !std::isfinite(drawn)) return drawn;
  // The count must match the modulus 7 below. The leading 1 allows plain few-bit numbers, which
  // are useful for formulas without a gas.
  const Real constants[] = {1.0f, gas.MolarMass, gas.A0, gas.a, gas.B0, gas.b, gas.c};
  const Real constant = constants[Next(state) % 7];
  if (constant == 0) return drawn;
  // Between 1 and 20 bits. The mask keeps that many low bits and the last is forced on: with 3
  // bits, a masked 4 becomes 5.
  const int bits = 1 + static_cast<int>(Next(state) % 20);
  const std::uint64_t odd = (Next(state) & ((std::uint64_t{1} << bits) - 1)) | 1;
  // At most 20 bits times the 24 of a Real need 44, so the product is exact in extended precision.
  // The constant's sign is dropped here because the result takes the sign of the drawn value at
  // the end.
  const Extended product = static_cast<Extended>(odd) * static_cast<Extended>(std::fabs(constant));
  const Real value = static_cast<Real>(product);
  // The product qualifies only if it survives the trip through Real unchanged. With the constant 1
  // it does, since the odd number has at most 20 bits; with a constant that fills all 24 bits,
  // just the odd number 1 passes, which yields the constant itself, scaled.
  if (static_cast<Extended>(value) != product) return drawn;
  int drawnExponent = 0, valueExponent = 0;
  std::frexp(drawn, &drawnExponent);
  std::frexp(value, &valueExponent);
  // Matching the frexp exponents puts the value in the same power-of-two range as the drawn one.
  // For a drawn 100 (exponent 7) and a value of 5 (exponent 3) the scale is 2^4, giving 80.
  // Scaling by a power of two keeps the significand, so the exactness just tested is not lost.
  const Real scaled = std::ldexp(value, drawnExponent - valueExponent);
  // Below the normal range a Real has fewer significand bits and the scaling could round, so such
  // a result is refused.
  if (!std::isnormal(scaled)) return drawn;
  return drawn < 0 ? -scaled : scaled;
}

// The one rounding to Real that each order gets. The orders return Extended and must not narrow
// anything on the way, or the comparison would measure that rounding too.
Real Stored(Extended value) { return static_cast<Real>(value); }
// Widening is exact. Each Real operand goes through here, which makes the arithmetic around it
// Extended; two bare Reals multiplied together could be rounded too early.
Extended L(Real value) { return static_cast<Extended>(value); }

// main fills this before the first formula runs. Afterwards Differ and Report look up rows in it
// by gas number, 1 to 10, Differ also from the sweeping threads.
SessionState g_table;

// Builds the whole list. The lambdas outlive this function inside the returned formulas, so they
// capture by value; a reference to anyGas or another local would dangle.
std::vector<Formula> Formulas() {
  // These are Reals, so L(kAtmosphere) widens the already rounded constant and not the decimal
  // 14.6959. Writing them as Extended literals would change the results being compared.
  constexpr Real kAtmosphere = 14.6959f;
  constexpr Real kGasConstant = 0.08206f;
  const auto anyGas = [](std::uint64_t& state, Inputs& in) { in.gas = 1 + static_cast<int>(Next(state) % 10); };
  std::vector<Formula> formulas;

  // 212 gives 180, then 900, then 100, then 373.16. The product with 5 comes before the division,
  // so the division is the first step that has to round a typical short input.
  formulas.push_back({"FahrenheitToKelvin", {"Temperature"},
                      [](std::uint64_t& state, Inputs& in) { in.value[0] = Draw(state, -3, 7, true); },
                      [](const Inputs& in, const GasRecord&) { return ((L(in.value[0]) - 32) * 5) / 9 + L(273.16f); },
                      {{"divided first", [](const Inputs& in, const GasRecord&) {
                          // For 33 this rounds 1/9 and multiplies that error by 5, where the
                          // chosen order rounds 5/9 once.
                          return ((L(in.value[0]) - 32) / 9) * 5 + L(273.16f);
                        }},
                       {"times 5/9", [](const Inputs& in, const GasRecord&) {
                          // Here 5/9 is itself a rounded constant, so even an input of 212 carries
                          // its error into the product.
                          return (L(in.value[0]) - 32) * (Extended(5) / 9) + L(273.16f);
                        }},
                       {"multiplied out", [](const Inputs& in, const GasRecord&) {
                          // 160 is 32 times 5: 212 gives 1060 - 160 = 900, the same numerator as
                          // the chosen order. The two part when the product or the subtraction has
                          // to round.
                          return (L(in.value[0]) * 5 - 160) / 9 + L(273.16f);
                        }}},
                      true});

  formulas.push_back({"GaugeToAbsolute", {"PressureGauge"},
                      [](std::uint64_t& state, Inputs& in) { in.value[0] = Draw(state, -3, 7, true); },
                      [=](const Inputs& in, const GasRecord&) {
                        // A gauge pressure of 0 gives exactly 1. The neighbour turns the
                        // atmosphere's share of the sum into that 1, so it rounds the quotient
                        // before the addition instead of after it.
                        return (L(in.value[0]) + L(kAtmosphere)) / L(kAtmosphere);
                      },
                      {{"divided first", [=](const Inputs& in, const GasRecord&) {
                          return L(in.value[0]) / L(kAtmosphere) + 1;
                        }}},
                      true});

  // Random draws are positive here, while the exhaustive sweep also covers negative values.
  formulas.push_back({"AbsoluteToGauge", {"PressureAtm"},
                      [](std::uint64_t& state, Inputs& in) { in.value[0] = Draw(state, -3, 6); },
                      [=](const Inputs& in, const GasRecord&) { return (L(in.value[0]) - 1) * L(kAtmosphere); },
                      {{"multiplied out", [=](const Inputs& in, const GasRecord&) {
                          return L(in.value[0]) * L(kAtmosphere) - L(kAtmosphere);
                        }}},
                      true});

  // M V / v in its three groupings. They are equal on paper and differ in which pair is combined,
  // and so rounded, first. Volume is drawn as a typed decimal, MolarVolume with a full random
  // significand like a computed result.
  formulas.push_back({"MassFromMolarVolume", {"Volume", "MolarVolume"},
                      [=](std::uint64_t& state, Inputs& in) {
                        anyGas(state, in);
                        in.value[0] = Typed(state, 100000);
                        in.value[1] = Draw(state, -2, 4);
                      },
                      [](const Inputs& in, const GasRecord& g) {
                        return (L(g.MolarMass) * L(in.value[0])) / L(in.value[1]);
                      },
                      {{"(V / v) M", [](const Inputs& in, const GasRecord& g) {
                          return (L(in.value[0]) / L(in.value[1])) * L(g.MolarMass);
                        }},
                       {"(M / v) V", [](const Inputs& in, const GasRecord& g) {
                          return (L(g.MolarMass) / L(in.value[1])) * L(in.value[0]);
                        }}}});

  // v m / M, with the division by the molar mass done before the mass is applied. The neighbours
  // divide last, or divide the mass instead.
  formulas.push_back({"VolumeFromMolarVolume", {"MolarVolume", "Mass"},
                      [=](std::uint64_t& state, Inputs& in) {
                        anyGas(state, in);
                        in.value[0] = Draw(state, -2, 4);
                        in.value[1] = Typed(state, 1000000);
                      },
                      [](const Inputs& in, const GasRecord& g) {
                        return (L(in.value[0]) / L(g.MolarMass)) * L(in.value[1]);
                      },
                      {{"(v m) / M", [](const Inputs& in, const GasRecord& g) {
                          return (L(in.value[0]) * L(in.value[1])) / L(g.MolarMass);
                        }},
                       {"(m / M) v", [](const Inputs& in, const GasRecord& g) {
                          return (L(in.value[1]) / L(g.MolarMass)) * L(in.value[0]);
                        }}}});

  // The same quotient as MassFromMolarVolume with the mass as divisor, but both inputs are typed
  // decimals. A drawn mass of 0 gives an infinity or a NaN, which Differ does not count.
  formulas.push_back({"Case2MolarVolume", {"Volume", "Mass"},
                      [=](std::uint64_t& state, Inputs& in) {
                        anyGas(state, in);
                        in.value[0] = Typed(state, 100000);
                        in.value[1] = Typed(state, 100000);
                      },
                      [](const Inputs& in, const GasRecord& g) {
                        return (L(g.MolarMass) * L(in.value[0])) / L(in.value[1]);
                      },
                      {{"(M / m) V", [](const Inputs& in, const GasRecord& g) {
                          return (L(g.MolarMass) / L(in.value[1])) * L(in.value[0]);
                        }},
                       {"(V / m) M", [](const Inputs& in, const GasRecord& g) {
                          return (L(in.value[0]) / L(in.value[1])) * L(g.MolarMass);
                        }}}});

  formulas.push_back({"Case2Epsilon", {"TemperatureK", "MolarVolume"},
                      [=](std::uint64_t& state, Inputs& in) {
                        anyGas(state, in);
                        // 10^1.5 to 10^3.5, roughly 32 K to 3160 K.
                        in.value[0] = Draw(state, 1.5, 3.5);
                        in.value[1] = Draw(state, -2, 4);
                      },
                      [](const Inputs& in, const GasRecord& g) {
                        return L(g.c) / (Power(L(in.value[0]), 3) * L(in.value[1]));
                      },
                      {{"(c / T^3) / v", [](const Inputs& in, const GasRecord& g) {
                          return (L(g.c) / Power(L(in.value[0]), 3)) / L(in.value[1]);
                        }},
                       {"T^3 as T T T", [](const Inputs& in, const GasRecord& g) {
                          // Two plain multiplications, each rounded to Extended. This neighbour
                          // asks whether Power's cube ever leads to another stored Real.
                          const Extended T = L(in.value[0]);
                          return L(g.c) / (((T * T) * T) * L(in.value[1]));
                        }}}});

  // The numerator and v^2 of case 2's pressure, from stored Epsilon,
  // TermA, TermB (drawn as the formulas would have left them).
  formulas.push_back({"Case2Pressure", {"TemperatureK", "MolarVolume", "Epsilon", "TermA", "TermB"},
                      [=](std::uint64_t& state, Inputs& in) {
                        anyGas(state, in);
                        in.value[0] = Draw(state, 1.5, 3.5);
                        in.value[1] = Draw(state, -1, 3);
                        in.value[2] = Draw(state, -5, -1);
                        in.value[3] = Draw(state, -2, 1);
                        in.value[4] = Draw(state, -3, -1);
                      },
                      [=](const Inputs& in, const GasRecord&) {
                        // The pressure is ((1 - Epsilon)(v + TermB) R T - TermA) / v^2. Epsilon
                        // and the two terms are independent inputs, each already a Real, so their
                        // own rounding is no part of this comparison.
                        const Extended v = L(in.value[1]), T = L(in.value[0]);
                        const Extended numerator =
                            (((1 - L(in.value[2])) * (v + L(in.value[4]))) * L(kGasConstant)) * T - L(in.value[3]);
                        return numerator / Power(v, 2);
                      },
                      {{"R T formed first", [=](const Inputs& in, const GasRecord&) {
                          // Only the grouping of R and T changes: R T is rounded as a product of
                          // its own, where the chosen order multiplies by R and then by T.
                          const Extended v = L(in.value[1]), T = L(in.value[0]);
                          const Extended numerator =
                              ((1 - L(in.value[2])) * (v + L(in.value[4]))) * (L(kGasConstant) * T) - L(in.value[3]);
                          return numerator / Power(v, 2);
                        }},
                       {"v^2 as v v", [=](const Inputs& in, const GasRecord&) {
                          const Extended v = L(in.value[1]), T = L(in.value[0]);
                          const Extended numerator =
                              (((1 - L(in.value[2])) * (v + L(in.value[4]))) * L(kGasConstant)) * T - L(in.value[3]);
                          return numerator / (v * v);
                        }}}});

  // The solver's coefficients and first guess from TemperatureK and
  // PressureAtm.
  const auto conditions = [=](std::uint64_t& state, Inputs& in) {
    anyGas(state, in);
    in.value[0] = Draw(state, 1.5, 3.5);
    // Guess is the one formula of this group that reads the pressure; the coefficients carry it
    // along because they share this draw and the input names.
    in.value[1] = Draw(state, -2, 3);
  };
  // c b B0 R / T^2. The chosen order divides by T^2 and then multiplies by R, so the quotient's
  // rounding error passes through one more product.
  formulas.push_back({"Coef0", {"TemperatureK", "PressureAtm"}, conditions,
                      [=](const Inputs& in, const GasRecord& g) {
                        const Extended T2 = Power(L(in.value[0]), 2);
                        return (((L(g.c) * L(g.b)) * L(g.B0)) / T2) * L(kGasConstant);
                      },
                      {{"times R before the division", [=](const Inputs& in, const GasRecord& g) {
                          const Extended T2 = Power(L(in.value[0]), 2);
                          return (((L(g.c) * L(g.b)) * L(g.B0)) * L(kGasConstant)) / T2;
                        }}}});
  // -R b B0 T - c B0 R / T^2 + a A0. The three terms are formed alike in both orders; what differs
  // is which two are added first, which matters most when they nearly cancel.
  formulas.push_back({"Coef1", {"TemperatureK", "PressureAtm"}, conditions,
                      [=](const Inputs& in, const GasRecord& g) {
                        const Extended T = L(in.value[0]), T2 = Power(T, 2), R = L(kGasConstant);
                        return ((((-R) * L(g.b)) * L(g.B0)) * T - ((L(g.c) * L(g.B0)) / T2) * R) + (L(g.a) * L(g.A0));
                      },
                      {{"a A0 added second", [=](const Inputs& in, const GasRecord& g) {
                          const Extended T = L(in.value[0]), T2 = Power(T, 2), R = L(kGasConstant);
                          return ((((-R) * L(g.b)) * L(g.B0)) * T + (L(g.a) * L(g.A0))) - ((L(g.c) * L(g.B0)) / T2) * R;
                        }}}});
  // B0 R T - c R / T^2 - A0. The sum keeps its order and just the middle term is regrouped.
  formulas.push_back({"Coef2", {"TemperatureK", "PressureAtm"}, conditions,
                      [=](const Inputs& in, const GasRecord& g) {
                        const Extended T = L(in.value[0]), T2 = Power(T, 2), R = L(kGasConstant);
                        return (((L(g.B0) * R) * T) - ((L(g.c) / T2) * R)) - L(g.A0);
                      },
                      {{"c R / T^2", [=](const Inputs& in, const GasRecord& g) {
                          const Extended T = L(in.value[0]), T2 = Power(T, 2), R = L(kGasConstant);
                          return (((L(g.B0) * R) * T) - ((L(g.c) * R) / T2)) - L(g.A0);
                        }}}});
  // R T / P, the ideal gas molar volume: 273.16 K at 1 atm gives about 22.4155.
  formulas.push_back({"Guess", {"TemperatureK", "PressureAtm"}, conditions,
                      [=](const Inputs& in, const GasRecord&) {
                        return (L(kGasConstant) * L(in.value[0])) / L(in.value[1]);
                      },
                      {{"(R / P) T", [=](const Inputs& in, const GasRecord&) {
                          return (L(kGasConstant) / L(in.value[1])) * L(in.value[0]);
                        }}}});

  // One Newton step from stored coefficients and guess.
  const auto step = [](std::uint64_t& state, Inputs& in) {
    // value[k + 1] holds Coefk, so the indices in Residual and Slope are one higher than the
    // coefficient they name. Coef0 and Coef3 are drawn positive, Coef4 negative, and the two in
    // between take either sign.
    in.value[0] = Draw(state, -1, 3);   // Guess
    in.value[1] = Draw(state, -4, 0);   // Coef0
    in.value[2] = Draw(state, -3, 1, true);  // Coef1
    in.value[3] = Draw(state, -2, 2, true);  // Coef2
    in.value[4] = Draw(state, 0, 3);    // Coef3
    in.value[5] = -Draw(state, -2, 3);  // Coef4
  };
  // The quartic Coef4 G^4 + Coef3 G^3 + Coef2 G^2 + Coef1 G + Coef0, added from the highest power
  // down. The neighbour has the same five terms, so it tests the order of the additions alone.
  formulas.push_back({"Residual", {"Guess", "Coef0", "Coef1", "Coef2", "Coef3", "Coef4"}, step,
                      [](const Inputs& in, const GasRecord&) {
                        const Extended G = L(in.value[0]);
                        return (((Power(G, 4) * L(in.value[5])) + (Power(G, 3) * L(in.value[4]))) +
                                (Power(G, 2) * L(in.value[3]))) +
                               (L(in.value[2]) * G) + L(in.value[1]);
                      },
                      {{"summed from the constant up", [](const Inputs& in, const GasRecord&) {
                          const Extended G = L(in.value[0]);
                          return L(in.value[1]) + (L(in.value[2]) * G) + (Power(G, 2) * L(in.value[3])) +
                                 (Power(G, 3) * L(in.value[4])) + (Power(G, 4) * L(in.value[5]));
                        }}}});
  // The derivative of Residual with respect to G: 4 Coef4 G^3 + 3 Coef3 G^2 + 2 Coef2 G + Coef1.
  // Coef0 drops out but stays among the inputs, since both formulas share one draw.
  formulas.push_back({"Slope", {"Guess", "Coef0", "Coef1", "Coef2", "Coef3", "Coef4"}, step,
                      [](const Inputs& in, const GasRecord&) {
                        const Extended G = L(in.value[0]);
                        return (((Power(G, 3) * L(in.value[5])) * 4) + ((Power(G, 2) * L(in.value[4])) * 3)) +
                               ((L(in.value[3]) * G) * 2) + L(in.value[2]);
                      },
                      // Times 4 or 2 is exact, so only the 3 can be moved.
                      {{"the factor 3 first", [](const Inputs& in, const GasRecord&) {
                          const Extended G = L(in.value[0]);
                          return (((Power(G, 3) * L(in.value[5])) * 4) + ((Power(G, 2) * 3) * L(in.value[4]))) +
                                 ((L(in.value[3]) * G) * 2) + L(in.value[2]);
                        }},
                       {"summed from the constant up", [](const Inputs& in, const GasRecord&) {
                          const Extended G = L(in.value[0]);
                          return L(in.value[2]) + ((L(in.value[3]) * G) * 2) + ((Power(G, 2) * L(in.value[4])) * 3) +
                                 ((Power(G, 3) * L(in.value[5])) * 4);
                        }}}});
  // The coefficients depend on the temperature and the gas alone.
  for (Formula& formula : formulas)
    if (std::strncmp(formula.name, "Coef", 4) == 0) formula.temperatureAlone = true;
  return formulas;
}

std::string Describe(const Formula& formula, const Inputs& in) {
  std::string text;
  if (in.gas != 0) text += "gas " + std::to_string(in.gas) + ", ";
  for (std::size_t i = 0; i < formula.inputNames.size(); ++i) {
    char one[96];
    // Nine significant digits are enough to recover a Real exactly, and the hexadecimal pattern
    // lets it be copied without any decimal conversion: 1 prints as 1 (0x3F800000).
    std::snprintf(one, sizeof one, "%s%s %.9g (0x%08" PRIX32 ")", i ? ", " : "", formula.inputNames[i],
                  static_cast<double>(in.value[i]), std::bit_cast<std::uint32_t>(in.value[i]));
    text += one;
  }
  return text;
}

// Prints one result line; a null found means no difference turned up. The meaning of tried depends
// on the caller: inputs drawn in the random search, the bit pattern itself in Sweep, and 0 from
// SweepTemperatures when it has a hit.
void Report(const Formula& formula, const Neighbour& neighbour, const Inputs* found, std::uint64_t tried) {
  if (found == nullptr) {
    std::printf("%-22s %-28s none in %" PRIu64 " inputs\n", formula.name, neighbour.name, tried);
    return;
  }
  // Formulas without a gas ignore the record, but their signature needs one, so row 1 fills the
  // place. Both orders are then evaluated again from the inputs, which relies on them giving the
  // same result as in Differ.
  const GasRecord& gas = g_table.Gases.Row(found->gas == 0 ? 1 : found->gas);
  const Real chosen = Stored(formula.chosen(*found, gas));
  const Real other = Stored(neighbour.order(*found, gas));
  std::printf("%-22s %-28s %s: 0x%08" PRIX32 " (%.9g), the neighbour 0x%08" PRIX32 " (%.9g), after %" PRIu64 "\n",
              formula.name, neighbour.name, Describe(formula, *found).c_str(), std::bit_cast<std::uint32_t>(chosen),
              static_cast<double>(chosen), std::bit_cast<std::uint32_t>(other), static_cast<double>(other), tried);
}

// The test shared by all three searches. Results are compared by bit pattern, so +0 and -0 count
// as different. An input where either order gives an infinity or a NaN is not a difference, which
// also covers overflow on one side alone.
bool Differ(const Formula& formula, const Neighbour& neighbour, const Inputs& in) {
  const GasRecord& gas = g_table.Gases.Row(in.gas == 0 ? 1 : in.gas);
  const Real a = Stored(formula.chosen(in, gas));
  const Real b = Stored(neighbour.order(in, gas));
  return std::isfinite(a) && std::isfinite(b) && std::bit_cast<std::uint32_t>(a) != std::bit_cast<std::uint32_t>(b);
}

// Every Real temperature from 1 K to 2^20 K, for every gas.
void SweepTemperatures(const Formula& formula, const Neighbour& neighbour) {
  // hardware_concurrency may return 0 and a single core halves to 0, so at least one thread is
  // forced.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency() / 2);
  // The patterns of positive Reals rise with their values, so counting from 0x3F800000 to
  // 0x49800000 visits every Real from 1 to 2^20: 20 powers of two of 2^23 values each, plus the
  // end point.
  const std::uint32_t low = std::bit_cast<std::uint32_t>(1.0f), high = std::bit_cast<std::uint32_t>(0x1p20f);
  std::vector<Inputs> first(threads);
  std::vector<bool> found(threads, false);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      for (int gas = 1; gas <= 10 && !found[t]; ++gas) {
        // The threads interleave: of four, thread 1 takes low + 1, low + 5 and so on. Together
        // they cover each pattern once.
        for (std::uint32_t pattern = low + t; pattern <= high; pattern += threads) {
          Inputs in{};
          in.gas = gas;
          in.value[0] = std::bit_cast<Real>(pattern);
          // PressureAtm is not read by the coefficients, but Report prints it, so it gets a
          // plausible value.
          in.value[1] = 1;
          if (Differ(formula, neighbour, in)) {
            first[t] = in;
            found[t] = true;
            break;
          }
        }
      }
    });
  }
  // The threads hold references to the locals above, so they must be joined before the results are
  // read or the function returns.
  for (std::thread& thread : pool) thread.join();
  for (unsigned t = 0; t < threads; ++t) {
    if (found[t]) {
      Report(formula, neighbour, &first[t], 0);
      return;
    }
  }
  // 167,772,161 temperatures for each of ten gases, 1,677,721,610 inputs in all.
  Report(formula, neighbour, nullptr, 10ull * (high - low + 1));
}

void Sweep(const Formula& formula, const Neighbour& neighbour) {
  // Half the cores: the machine is usually shared.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency() / 2);
  // UINT64_MAX marks a thread without a hit. Patterns stay below 2^32, so it cannot be mistaken
  // for one.
  std::vector<std::uint64_t> first(threads, UINT64_MAX);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t) {
    pool.emplace_back([&, t] {
      // The counter has 64 bits because the bound 2^32 does not fit in 32; a 32-bit counter would
      // wrap and the loop would not end.
      for (std::uint64_t pattern = t; pattern < (std::uint64_t{1} << 32); pattern += threads) {
        Inputs in{};
        in.value[0] = std::bit_cast<Real>(static_cast<std::uint32_t>(pattern));
        if (!std::isfinite(in.value[0])) continue;
        if (Differ(formula, neighbour, in)) {
          first[t] = pattern;
          return;
        }
      }
    });
  }
  for (std::thread& thread : pool) thread.join();
  std::uint64_t found = UINT64_MAX;
  // Each thread stops at the lowest hit of its own stride, so the minimum is the lowest overall,
  // whatever the number of threads. Negative Reals have the top bit set, so a positive hit of the
  // smallest magnitude wins over a negative one.
  for (std::uint64_t pattern : first) found = std::min(found, pattern);
  if (found == UINT64_MAX) {
    Report(formula, neighbour, nullptr, std::uint64_t{1} << 32);
    return;
  }
  Inputs in{};
  in.value[0] = std::bit_cast<Real>(static_cast<std::uint32_t>(found));
  Report(formula, neighbour, &in, found);
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t trials = 20'000'000;
  std::uint64_t seed = 1;
  bool exhaustive = false;
  const char* only = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--trials=", 9) == 0) {
      trials = std::strtoull(argv[i] + 9, nullptr, 10);
    } else if (std::strncmp(argv[i], "--seed=", 7) == 0) {
      seed = std::strtoull(argv[i] + 7, nullptr, 10);
    } else if (std::strncmp(argv[i], "--only=", 7) == 0) {
      // Points into argv and is compared with the whole formula name, case included; a name that
      // matches none leaves the output empty.
      only = argv[i] + 7;
    } else if (std::strcmp(argv[i], "--exhaustive") == 0) {
      exhaustive = true;
    } else {
      std::fprintf(stderr, "usage: %s [--trials=N] [--seed=S] [--only=FORMULA] [--exhaustive]\n", argv[0]);
      return 2;
    }
  }
  // Must come before the loop, since Differ looks up a gas row even for formulas without a gas.
  LoadGasTable(g_table);
  for (const Formula& formula : Formulas()) {
    if (only != nullptr && std::strcmp(only, formula.name) != 0) continue;
    for (const Neighbour& neighbour : formula.neighbours) {
      // With --exhaustive, formulas that carry neither flag still fall through to the random
      // search below.
      if (exhaustive && formula.oneTypedValue) {
        Sweep(formula, neighbour);
        continue;
      }
      if (exhaustive && formula.temperatureAlone) {
        SweepTemperatures(formula, neighbour);
        continue;
      }
      // Restarting from the seed for each neighbour makes its inputs independent of what ran
      // before, so a run with --only repeats the rows of a full run.
      std::uint64_t state = seed;
      bool found = false;
      for (std::uint64_t tried = 1; tried <= trials && !found; ++tried) {
        Inputs in{};
        formula.draw(state, in);
        const GasRecord& gas = g_table.Gases.Row(in.gas == 0 ? 1 : in.gas);
        // Each value is put forward for a near tie on its own coin toss. With two inputs about a
        // quarter of the sets stay as drawn, and the others mix near ties with ordinary values.
        for (std::size_t i = 0; i < formula.inputNames.size(); ++i)
          if (Next(state) & 1) in.value[i] = NearTie(state, in.value[i], gas);
        if (Differ(formula, neighbour, in)) {
          Report(formula, neighbour, &in, tried);
          found = true;
        }
      }
      if (!found) Report(formula, neighbour, nullptr, trials);
    }
  }
  std::feclearexcept(FE_ALL_EXCEPT);
  return 0;
}
