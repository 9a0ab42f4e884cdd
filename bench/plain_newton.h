#pragma once
// The peers' molar volume: the same quartic and Newton's method as the
// program's solver, written the way one would write it anywhere, in double
// with std::pow.
#include <cmath>

struct PlainGas {
  double A0, a, B0, b, c;  // c already times 10^4
};

// At most 100 iterations, the program's own bound.
inline double PlainMolarVolume(const PlainGas& g, double T, double P, double R) {
  const double c0 = g.c * g.b * g.B0 / std::pow(T, 2) * R;
  const double c1 = -R * g.b * g.B0 * T - g.c * g.B0 / std::pow(T, 2) * R + g.a * g.A0;
  const double c2 = g.B0 * R * T - g.c / std::pow(T, 2) * R - g.A0;
  const double c3 = R * T;
  const double c4 = -P;
  double guess = R * T / P;
  for (int iteration = 0; iteration < 100; ++iteration) {
    const double residual =
        std::pow(guess, 4) * c4 + std::pow(guess, 3) * c3 + std::pow(guess, 2) * c2 + c1 * guess + c0;
    const double slope = std::pow(guess, 3) * c4 * 4 + std::pow(guess, 2) * c3 * 3 + c2 * guess * 2 + c1;
    const double next = guess - residual / slope;
    if (!(std::fabs(next - guess) > 1e-6)) return next;
    guess = next;
  }
  return guess;
}
