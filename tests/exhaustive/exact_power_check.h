#pragma once
// The exact powers of every finite Real base, n = 2, 3 and 4: ExactPower
// and ExactPowersOfReals (the software arithmetic's Power and
// PowersOfReals, built here with whichever arithmetic Extended is) against
// ExactPowerBits, the exact power formed in integers and rounded once: the
// same 80 bits and no fault flag. Where the x87 computes, the distance of
// its own Power from the exact power is tallied in units in the last place,
// by kind of base and by binade, for the report.
#include <cstdint>
#include <string>

// The distances of one kind of base, for n = 2, 3, 4 (index n - 2).
struct PowerDistances {
  // 0, 1, 2, 3-4, 5-8, ..., 513-1024, more.
  static constexpr int kBuckets = 13;
  std::uint64_t bases[3][kBuckets] = {};
  std::uint64_t total[3] = {};
  std::uint64_t sum[3] = {};
  std::uint64_t worst[3] = {};
  std::uint32_t worstBase[3] = {};

  void Note(int n, std::uint64_t distance, std::uint32_t base);
  void Add(const PowerDistances& other);
};

// The kinds of base the distances are tallied by: subnormal and normal
// Reals, and two ranges of the normal ones that the formulas raise to
// powers (temperatures in kelvin, molar volumes in l/mol).
enum class PowerBaseKind { kSubnormal, kNormal, kTemperature, kMolarVolume };
inline constexpr int kPowerBaseKinds = 4;

struct ExactPowerTally {
  std::uint64_t checked = 0;     // powers
  std::uint64_t mismatches = 0;  // differing bits or a fault flag raised
  PowerDistances byKind[kPowerBaseKinds];
  // The worst distance by the base's biased exponent (0: subnormal).
  std::uint64_t worstByBinade[256][3] = {};

  void Add(const ExactPowerTally& other);
};

// Checks the base with the float pattern bits (finite); false with the
// first difference described in finding.
bool CheckExactPowers(std::uint32_t bits, ExactPowerTally& tally, std::string& finding);

// Prints the tally; the distances where the x87 computes.
void PrintExactPowers(const ExactPowerTally& tally);

// The hand-worked powers ExactPowerBits must give; the number wrong.
int CheckExactPowerReferences();
