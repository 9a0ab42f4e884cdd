// The whole-program peer: the rows of a case-1 range table (mass from
// volume and gauge pressure) computed in double the plain way and printed
// with printf, to set the program's own table against.
//
//   plain_range_table GAS START STOP STEP VOLUME GAUGE
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "bench/plain_newton.h"

namespace {

struct Gas {
  const char* name;
  PlainGas constants;
  double molarMass;
};

constexpr Gas kGases[10] = {
    {"Helium", {.0216, .05984, .014, 0, 40}, 4.0026},
    {"Neon", {.2125, .2196, .02060, 0, 1010}, 20.183},
    {"Argon", {1.2907, .2328, .03931, 0, 59900}, 39.948},
    {"Hydrogen", {.1975, -.00506, .02096, -.04359, 504}, 2.01594},
    {"Nitrogen", {1.3445, .02617, .05046, -.00691, 42000}, 28.0134},
    {"Oxygen", {1.4911, .02562, .04624, .004208, 48000}, 31.9988},
    {"Air", {1.3012, .01931, .04611, -.001101, 43400}, 29},
    {"Carbon Dioxide", {5.0065, .07132, .10476, .07235, 660000}, 44.00995},
    {"Ammonia", {2.393, .17031, .03415, .19112, 4768700}, 17.03061},
    {"Methane", {2.2769, .01855, .05587, -.01587, 128300}, 16.04303},
};

constexpr double kGasConstant = 0.08206;
constexpr double kAtmospherePsi = 14.6959;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) {
    std::fprintf(stderr, "usage: %s GAS START STOP STEP VOLUME GAUGE\n", argv[0]);
    return 2;
  }
  const int gasNumber = std::atoi(argv[1]);
  if (gasNumber < 1 || gasNumber > 10) {
    std::fprintf(stderr, "GAS is 1 to 10\n");
    return 2;
  }
  const Gas& gas = kGases[gasNumber - 1];
  const double start = std::atof(argv[2]), stop = std::atof(argv[3]), step = std::atof(argv[4]);
  const double volume = std::atof(argv[5]), gauge = std::atof(argv[6]);
  if (!(step > 0)) {
    std::fprintf(stderr, "STEP must be positive\n");
    return 2;
  }

  std::printf("   Temp           Pressure           Volume           Mass\r\n");
  std::printf("  (deg. f)         (psig)           (liters)         (grams)\r\n");
  const double pressure = (gauge + kAtmospherePsi) / kAtmospherePsi;
  for (double temperature = start; temperature <= stop + 1e-5; temperature += step) {
    const double kelvin = (temperature - 32) * 5 / 9 + 273.16;
    const double mass = gas.molarMass * volume / PlainMolarVolume(gas.constants, kelvin, pressure, kGasConstant);
    std::printf("%9.2f      %11.3f       %12.6f    %13.6f\r\n", temperature, gauge, volume, mass);
  }
  return 0;
}
