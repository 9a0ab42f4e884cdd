/*
 * Holds the program's exact powers of one base at a time to the integer model and, in x87 builds,
 * measures how far the x87's own Power strays from it. CheckExactPowers fills a tally through
 * Note; tallies gathered apart are joined by Add, and PrintExactPowers reads the joined one.
 * Nothing here locks, so a tally shared between threads needs its caller's lock.
 * CheckExactPowerReferences touches no tally: it holds the model and UlpDistance themselves to
 * known values.
 */
#include "exact_power_check.h"

#include <algorithm>
#include <bit>
#include <cinttypes>
#include <cstdio>

#include "console/number/exact_powers.h"
#include "console/number/real_arithmetic.h"
#include "exact_power_model.h"

namespace {

// The ranges of bases the program meets (positive, in the formulas'
// units): the temperatures of the generated dialogues, -440 to 900 deg F,
// are 11 K to 755 K; their volumes (0.01 to 500 l), masses (0.01 to
// 5000 g) and molar masses (2 to 44 g/mol) give molar volumes from 4e-6 to
// 2.2e6 l/mol, which the solver's guesses approach from either side.
// The x87's distances alone are tallied by them.
#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
constexpr float kLeastTemperature = 10.0f, kMostTemperature = 1000.0f;
constexpr float kLeastMolarVolume = 1e-6f, kMostMolarVolume = 1e7f;
#endif

// Distances 0 to 2 have a bucket each; from 3 on, each bucket ends at a power of two. Taking
// bit_width of distance - 1 keeps that power in the lower bucket: 4 gives bit_width(3) + 1 = 3,
// while 5 gives bit_width(4) + 1 = 4. Anything above 1024 lands in the last bucket, 12.
int Bucket(std::uint64_t distance) {
  if (distance <= 2) return static_cast<int>(distance);
  return std::min(PowerDistances::kBuckets - 1, static_cast<int>(std::bit_width(distance - 1)) + 1);
}

// Sign and exponent, then significand, in hexadecimal: 1.0 reads 3FFF:8000000000000000.
std::string BitsText(ExtendedBits bits) {
  char text[32];
  std::snprintf(text, sizeof text, "%04" PRIX16 ":%016" PRIX64, bits.signAndExponent, bits.significand);
  return text;
}

}  // namespace

// n must be 2, 3 or 4, since n - 2 indexes the arrays unchecked.
void PowerDistances::Note(int n, std::uint64_t distance, std::uint32_t base) {
  const int i = n - 2;
  ++bases[i][Bucket(distance)];
  ++total[i];
  sum[i] += distance;
  // The second condition lets the first base noted set worstBase even at distance 0; total was
  // already raised, so 1 means the first. Later ties keep the earlier base.
  if (distance > worst[i] || (distance == worst[i] && total[i] == 1)) {
    worst[i] = distance;
    worstBase[i] = base;
  }
}

void PowerDistances::Add(const PowerDistances& other) {
  for (int i = 0; i < 3; ++i) {
    for (int b = 0; b < kBuckets; ++b) bases[i][b] += other.bases[i][b];
    // This must come before total is increased, because total[i] == 0 is how an empty tally is
    // told from one whose worst is 0. On a tie this tally's base stays, so the base reported can
    // depend on the order of merging.
    if (other.total[i] != 0 && (total[i] == 0 || other.worst[i] > worst[i])) {
      worst[i] = other.worst[i];
      worstBase[i] = other.worstBase[i];
    }
    total[i] += other.total[i];
    sum[i] += other.sum[i];
  }
}

void ExactPowerTally::Add(const ExactPowerTally& other) {
  checked += other.checked;
  mismatches += other.mismatches;
  for (int k = 0; k < kPowerBaseKinds; ++k) byKind[k].Add(other.byKind[k]);
  for (int b = 0; b < 256; ++b) {
    for (int i = 0; i < 3; ++i) worstByBinade[b][i] = std::max(worstByBinade[b][i], other.worstByBinade[b][i]);
  }
}

bool CheckExactPowers(std::uint32_t bits, ExactPowerTally& tally, std::string& finding) {
  const Real value = std::bit_cast<Real>(bits);
  RealPowers sideBySide[1];
  // Cleared before each measured call, so that faults left by an earlier base or by Power further
  // down are not charged to this one.
  ClearFaults(kCheckedFaults);
  ExactPowersOfReals(&value, 1, sideBySide);
  // Ordered so that index n - 2 picks the n-th power.
  const Extended sideBySidePowers[] = {sideBySide[0].second, sideBySide[0].third, sideBySide[0].fourth};
  bool same = RaisedFaults(kCheckedFaults) == 0;
  if (!same) finding = "ExactPowersOfReals raised a fault";
  for (int n = 2; n <= 4; ++n) {
    const ExtendedBits exact = ExactPowerBits(bits, n);
    ClearFaults(kCheckedFaults);
    const ExtendedBits got = BitsOfExtended(ExactPower(Load(value), n));
    const int faults = RaisedFaults(kCheckedFaults);
    const ExtendedBits gotSideBySide = BitsOfExtended(sideBySidePowers[n - 2]);
    // Two results per n, one from each function, so a base adds 6 to checked but at most 1 to
    // mismatches.
    tally.checked += 2;
    // Only the first difference is described, and a fault of the side-by-side call takes
    // precedence. The loop still runs on, so that the distances are tallied for a failing base
    // too.
    if (same && (got != exact || faults != 0 || gotSideBySide != exact)) {
      same = false;
      char text[160];
      std::snprintf(text, sizeof text, "^%d: exact %s, ExactPower %s faults %02X, side by side %s", n,
                    BitsText(exact).c_str(), BitsText(got).c_str(), static_cast<unsigned>(faults),
                    BitsText(gotSideBySide).c_str());
      finding = text;
    }
#if !defined(TARVOLIN_SOFTWARE_ARITHMETIC)
    // The x87's own power, 2^(n log2|x|), beside it: a fault or an
    // infinity is what Power's own check answers for; here the distance.
    if ((bits & 0x7FFFFFFFu) == 0) continue;
    const std::uint64_t distance = UlpDistance(BitsOfExtended(Power(Load(value), n)), exact);
    const int biased = static_cast<int>((bits >> 23) & 0xFF);
    // Zero was skipped above, so a biased exponent of 0 means a subnormal here.
    tally.byKind[static_cast<int>(biased == 0 ? PowerBaseKind::kSubnormal : PowerBaseKind::kNormal)].Note(
        n, distance, bits);
    // The two ranges overlap the normal kind: a base of 300 is noted under normal, temperature and
    // molar volume alike. Negative bases fall in neither range.
    if (value >= kLeastTemperature && value <= kMostTemperature) {
      tally.byKind[static_cast<int>(PowerBaseKind::kTemperature)].Note(n, distance, bits);
    }
    if (value >= kLeastMolarVolume && value <= kMostMolarVolume) {
      tally.byKind[static_cast<int>(PowerBaseKind::kMolarVolume)].Note(n, distance, bits);
    }
    std::uint64_t& worst = tally.worstByBinade[biased][n - 2];
    worst = std::max(worst, distance);
#endif
  }
  if (!same) ++tally.mismatches;
  return same;
}

void PrintExactPowers(const ExactPowerTally& tally) {
  std::printf("ExactPower and ExactPowersOfReals against the exact power formed in integers, n = 2, 3, 4: %" PRIu64
              " powers, %" PRIu64 " bases differ in bits or raise a fault\n",
              tally.checked, tally.mismatches);
#if defined(TARVOLIN_SOFTWARE_ARITHMETIC)
  std::printf("the x87's Power from the exact power: not measured, the x87 arithmetic's alone\n");
#else
  std::printf("the x87's Power from the exact power, in units in the last place (n = 2 / 3 / 4):\n");
  // In the order of PowerBaseKind, whose values index byKind.
  static const char* const kKindNames[] = {
      "subnormal bases", "normal bases",
      "temperatures 10 K to 1000 K", "molar volumes 1e-6 to 1e7 l/mol"};
  // One name for each value Bucket can return, in the same order.
  static const char* const kBucketNames[] = {"0", "1", "2", "3-4", "5-8", "9-16", "17-32", "33-64", "65-128",
                                             "129-256", "257-512", "513-1024", ">1024"};
  for (int k = 0; k < kPowerBaseKinds; ++k) {
    const PowerDistances& d = tally.byKind[k];
    // Each base is noted once for every n, so the total for n = 2 is the number of bases.
    std::printf("  %s: %" PRIu64 " bases\n", kKindNames[k], d.total[0]);
    for (int i = 0; i < 3; ++i) {
      if (d.total[i] == 0) continue;
      std::printf("    ^%d worst %" PRIu64 " (base %a, 0x%08" PRIX32 "), mean %.2f;", i + 2, d.worst[i],
                  static_cast<double>(std::bit_cast<float>(d.worstBase[i])), d.worstBase[i],
                  static_cast<double>(d.sum[i]) / static_cast<double>(d.total[i]));
      for (int b = 0; b < PowerDistances::kBuckets; ++b) {
        if (d.bases[i][b] == 0) continue;
        std::printf(" %s: %.4g%%", kBucketNames[b],
                    100.0 * static_cast<double>(d.bases[i][b]) / static_cast<double>(d.total[i]));
      }
      std::printf("\n");
    }
  }
  // The worst by the base's binade, in groups of 16 binades.
  std::printf("  worst by the base's magnitude (n = 2 / 3 / 4):\n");
  // Biased exponent 255 holds infinities and NaNs, so the last group is 240 to 254. Binade b runs
  // from 2^(b - 127) to 2^(b - 126): the group 16 to 31 prints as 2^-111 to 2^-95.
  for (int first = 0; first < 255; first += 16) {
    const int last = std::min(first + 15, 254);
    std::uint64_t worst[3] = {};
    for (int b = first; b <= last; ++b) {
      for (int i = 0; i < 3; ++i) worst[i] = std::max(worst[i], tally.worstByBinade[b][i]);
    }
    // The first group is printed in full even when its worsts are 0, since its label also covers
    // the subnormals down to 2^-149.
    if (worst[0] == 0 && worst[1] == 0 && worst[2] == 0 && first > 0) {
      std::printf("    2^%d to 2^%d: exact\n", first - 127, last - 126);
      continue;
    }
    std::printf("    %s2^%d to 2^%d: %" PRIu64 " / %" PRIu64 " / %" PRIu64 "\n", first == 0 ? "subnormals, " : "",
                first == 0 ? -149 : first - 127, last - 126, worst[0], worst[1], worst[2]);
  }
#endif
}

int CheckExactPowerReferences() {
  // Worked out by hand: 3^2 = 9; (1 + 2^-23)^4 = 1 + 2^-21 + 6 * 2^-46 +
  // 4 * 2^-69 + 2^-92, whose last two terms are below half a unit; 2642247
  // = 0x285147, whose cube has 65 bits ending in 1, a tie between odd and
  // even, up; 8388736 = 65537 * 2^7, whose fourth power has 93 bits, the
  // 29 dropped exactly half and the kept even, kept; the least subnormal's
  // fourth power, 2^-596; -2's cube and square.
  struct Case {
    std::uint32_t base;
    int n;
    ExtendedBits power;
  };
  // The exponent field is 16383 plus the power of two of the top bit: 9 = 1.125 * 2^3 gives 0x4002
  // and significand 0x9000000000000000. The last row pins the zero rule: -0 cubed is +0.
  static const Case kCases[] = {
      {0x40400000u, 2, {0x4002, 0x9000000000000000u}},
      {0x3F800001u, 4, {0x3FFF, 0x80000400000C0000u}},
      {0x4A21451Cu, 3, {0x403F, 0x80000A0110D1BC8Cu}},
      {0x4B000080u, 4, {0x405B, 0x8002000300020000u}},
      {0x00000001u, 4, {static_cast<std::uint16_t>(16383 - 596), 0x8000000000000000u}},
      {0xC0000000u, 3, {0xC002, 0x8000000000000000u}},
      {0xC0000000u, 2, {0x4001, 0x8000000000000000u}},
      {0x80000000u, 3, {0x0000, 0}},
  };
  int wrong = 0;
  for (const Case& c : kCases) {
    const ExtendedBits got = ExactPowerBits(c.base, c.n);
    if (got != c.power) {
      ++wrong;
      std::printf("  exact power of 0x%08" PRIX32 " ^%d: expected %s, got %s\n", c.base, c.n, BitsText(c.power).c_str(),
                  BitsText(got).c_str());
    }
  }
  // Distances across a binade boundary and across zero.
  struct Distance {
    ExtendedBits a, b;
    std::uint64_t apart;
  };
  // Neighbours must be 1 apart even where exponent and significand both change, as with 1.0 and
  // the value just below it, or the least normal and the largest subnormal. Across zero the
  // magnitudes add: 2 and -3 units are 5 apart.
  static const Distance kDistances[] = {
      {{0x3FFF, 0x8000000000000000u}, {0x3FFE, 0xFFFFFFFFFFFFFFFFu}, 1},
      {{0x0001, 0x8000000000000000u}, {0x0000, 0x7FFFFFFFFFFFFFFFu}, 1},
      {{0x0000, 2}, {0x8000, 3}, 5},
      {{0x4000, 0x8000000000000005u}, {0x4000, 0x8000000000000001u}, 4},
  };
  for (const Distance& d : kDistances) {
    if (UlpDistance(d.a, d.b) != d.apart) {
      ++wrong;
      std::printf("  distance of %s and %s: expected %" PRIu64 ", got %" PRIu64 "\n", BitsText(d.a).c_str(),
                  BitsText(d.b).c_str(), d.apart, UlpDistance(d.a, d.b));
    }
  }
  // The caller adds this count to its failures, so one wrong reference fails the whole run.
  return wrong;
}
