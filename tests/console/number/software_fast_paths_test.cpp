// SoftwareExtended's fast paths against its general paths: the sum,
// difference, product and quotient of two operands in the window of
// software_window.h (and just outside it, where the operators must hand
// over) give the same bits and flags as GeneralSum, GeneralDifference,
// GeneralProduct and GeneralQuotient, a product by a power of two the
// compiler knows too; the comparisons of those operands, and of a zero
// with them, the general order's; and the word division of
// wide_division.h the same quotient and remainder as the portable one.
// Runs everywhere: no x87 is needed (software_extended_test.cpp holds
// both paths to the unit where it computes).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "console/number/software_extended.h"
#include "console/number/wide_division.h"
#include "tests/console/number/software_outcome.h"

namespace {

using E = SoftwareExtended;

template <typename Operation>
Outcome Run(Operation operation) {
  ClearSoftwareFlags(kSoftwareAllFlags);
  const E result = operation();
  return OutcomeOf(result, SoftwareFlagsRaised(kSoftwareAllFlags));
}

std::string Text(const Outcome& outcome) {
  char flags[8];
  std::snprintf(flags, sizeof flags, " %02X", outcome.flags);
  return Hex(E::FromBits(outcome.signAndExponent, outcome.significand)) + flags;
}

// The six comparisons against the general order of the pair, results and
// flags.
void CheckOrder(E a, E b, long long& failures, std::string& first) {
  ClearSoftwareFlags(kSoftwareAllFlags);
  const int quiet = E::GeneralOrder(a, b, false), quietFlags = SoftwareFlagsRaised(kSoftwareAllFlags);
  ClearSoftwareFlags(kSoftwareAllFlags);
  const int ordered = E::GeneralOrder(a, b, true), orderedFlags = SoftwareFlagsRaised(kSoftwareAllFlags);
  const struct {
    const char* name;
    bool (*holds)(E, E);
    bool expected;
    int flags;
  } comparisons[] = {
      {"==", [](E x, E y) { return x == y; }, quiet == E::kEqual, quietFlags},
      {"!=", [](E x, E y) { return x != y; }, quiet != E::kEqual, quietFlags},
      {"<", [](E x, E y) { return x < y; }, ordered == E::kLess, orderedFlags},
      {"<=", [](E x, E y) { return x <= y; }, ordered == E::kLess || ordered == E::kEqual, orderedFlags},
      {">", [](E x, E y) { return x > y; }, ordered == E::kGreater, orderedFlags},
      {">=", [](E x, E y) { return x >= y; }, ordered == E::kGreater || ordered == E::kEqual, orderedFlags},
  };
  for (const auto& comparison : comparisons) {
    ClearSoftwareFlags(kSoftwareAllFlags);
    const bool holds = comparison.holds(a, b);
    const int flags = SoftwareFlagsRaised(kSoftwareAllFlags);
    if (holds == comparison.expected && flags == comparison.flags) continue;
    if (++failures <= 10) {
      first += Hex(a) + " " + comparison.name + " " + Hex(b) + ": operator " + (holds ? "true" : "false") + ", general " +
               (comparison.expected ? "true" : "false") + "\n";
    }
  }
}

// Every operator against its general path on one pair; the differences
// described into `failures`, the first few kept.
void CheckPair(E a, E b, long long& failures, std::string& first) {
  const struct {
    const char* name;
    Outcome fast, general;
  } results[] = {
      {"+", Run([&] { return a + b; }), Run([&] { return E::GeneralSum(a, b); })},
      {"-", Run([&] { return a - b; }), Run([&] { return E::GeneralDifference(a, b); })},
      {"*", Run([&] { return a * b; }), Run([&] { return E::GeneralProduct(a, b); })},
      {"/", Run([&] { return a / b; }), Run([&] { return E::GeneralQuotient(a, b); })},
  };
  for (const auto& result : results) {
    if (result.fast == result.general) continue;
    if (++failures <= 10) {
      first += Hex(a) + " " + result.name + " " + Hex(b) + ": operator " + Text(result.fast) + ", general " +
               Text(result.general) + "\n";
    }
  }
  CheckOrder(a, b, failures, first);
  CheckOrder(E(0), b, failures, first);
  CheckOrder(-E(0), b, failures, first);
}

// The window's edges and a Real's range, with the exponents just outside.
constexpr std::uint16_t kExponents[] = {0x2FFE, 0x2FFF, 0x3000, 0x3F80, 0x3FFE, 0x3FFF,
                                        0x4000, 0x407F, 0x4FFD, 0x4FFE, 0x4FFF};

// Significands that make ties, carries out of the top word and
// cancellations: the ends of the range, a half of the last place, runs
// of ones, a Real's 24 bits.
constexpr std::uint64_t kSignificands[] = {
    0x8000000000000000u, 0x8000000000000001u, 0xFFFFFFFFFFFFFFFFu, 0xFFFFFFFFFFFFFFFEu,
    0xC000000000000000u, 0x8000000000000003u, 0xAAAAAAAAAAAAAAABu, 0xFFFFFF0000000000u,
    0x8000010000000000u, 0x9E3779B97F4A7C15u, 0xC90FDAA22168C235u, 0x7FFFFFFFFFFFFFFFu,  // the last an unnormal
};

TEST(SoftwareFastPaths, StructuredPairsGiveTheGeneralPathsBitsAndFlags) {
  long long failures = 0, checked = 0;
  std::string first;
  for (std::uint16_t ea : kExponents) {
    for (std::uint64_t ma : kSignificands) {
      for (std::uint16_t eb : kExponents) {
        for (std::uint64_t mb : kSignificands) {
          for (std::uint16_t signs : {0x0000, 0x8000}) {
            CheckPair(E::FromBits(ea, ma), E::FromBits(static_cast<std::uint16_t>(eb | signs), mb), failures, first);
            ++checked;
          }
        }
      }
    }
  }
  EXPECT_EQ(failures, 0) << failures << " of " << checked << " pairs differ:\n" << first;
}

TEST(SoftwareFastPaths, SumsAtEveryDistanceAndNearCancellationsGiveTheGeneralPaths) {
  // b from a's exponent down by 0 to 140 places: every shift of the word
  // below, the sticky bit from 65 on, b wholly sticky from 128 on; and
  // b's significand a's, or one or two
  // units away from it, so that the difference cancels the top word.
  std::mt19937_64 random(21);
  long long failures = 0, checked = 0;
  std::string first;
  for (int distance = 0; distance <= 140; ++distance) {
    for (int trial = 0; trial < 200; ++trial) {
      const std::uint64_t ma = random() | 0x8000000000000000u;
      const std::uint64_t near[] = {ma, ma - 1, ma + 1, ma - 2, random() | 0x8000000000000000u,
                                    0x8000000000000000u, 0xFFFFFFFFFFFFFFFFu};
      const std::uint64_t mb = near[trial % 7] | 0x8000000000000000u;
      const auto ea = static_cast<std::uint16_t>(0x3FFF + static_cast<int>(random() % 64));
      const auto sign = static_cast<std::uint16_t>((random() & 1) << 15);
      CheckPair(E::FromBits(ea, ma), E::FromBits(static_cast<std::uint16_t>(sign | (ea - distance)), mb), failures, first);
      CheckPair(E::FromBits(static_cast<std::uint16_t>(sign | (ea - distance)), mb), E::FromBits(ea, ma), failures, first);
      checked += 2;
    }
  }
  EXPECT_EQ(failures, 0) << failures << " of " << checked << " pairs differ:\n" << first;
}

TEST(SoftwareFastPaths, RandomPairsGiveTheGeneralPathsBitsAndFlags) {
  // Exponents over the window and a little beyond, a tenth of the
  // significands cut to a Real's 24 bits (exact products and ties).
  std::mt19937_64 random(22);
  long long failures = 0;
  std::string first;
  constexpr long long kPairs = 1'000'000;
  auto draw = [&] {
    std::uint64_t significand = random() | 0x8000000000000000u;
    if (random() % 10 == 0) significand &= 0xFFFFFF0000000000u;
    const auto exponent = static_cast<std::uint16_t>(0x2FF0 + random() % 0x2020);
    return E::FromBits(static_cast<std::uint16_t>(((random() & 1) << 15) | exponent), significand);
  };
  for (long long i = 0; i < kPairs; ++i) CheckPair(draw(), draw(), failures, first);
  EXPECT_EQ(failures, 0) << failures << " of " << kPairs << " pairs differ:\n" << first;
}

TEST(SoftwareFastPaths, ProductsByAPowerOfTwoGiveTheGeneralProduct) {
  // The scaled path on its own, every factor from 2^-64 to 2^64 of either
  // sign on the structured operands in the window; then through the
  // operator with factors written as the formulas write them, where an
  // optimizing compiler knows them and takes that path.
  using software_extended_internal::InWindow;
  using software_extended_internal::PartsOfBits;
  using software_extended_internal::ScaledInWindow;
  long long failures = 0, checked = 0;
  std::string first;
  auto check = [&](E a, E factor, const Outcome& fast, const char* how) {
    const Outcome general = ::Run([&] { return E::GeneralProduct(a, factor); });
    ++checked;
    if (fast == general || ++failures > 10) return;
    first += Hex(a) + " * " + Hex(factor) + " " + how + ": " + Text(fast) + ", general " + Text(general) + "\n";
  };
  for (std::uint16_t ea : kExponents) {
    for (std::uint64_t ma : kSignificands) {
      for (std::uint16_t sign : {0x0000, 0x8000}) {
        const E a = E::FromBits(static_cast<std::uint16_t>(ea | sign), ma);
        for (int k = -64; k <= 64; ++k) {
          for (std::uint16_t factorSign : {0x0000, 0x8000}) {
            const E factor = E::FromBits(static_cast<std::uint16_t>(factorSign | (0x3FFF + k)), 0x8000000000000000u);
            const auto pa = PartsOfBits(a.SignAndExponent(), a.Significand());
            const auto pf = PartsOfBits(factor.SignAndExponent(), factor.Significand());
            if (!InWindow(pa, pf)) continue;
            check(a, factor, ::Run([&] { return E::FromParts(ScaledInWindow(pa, pf)); }), "scaled");
          }
        }
        check(a, E(4), ::Run([&] { return a * 4; }), "operator");
        check(a, E(2), ::Run([&] { return a * 2; }), "operator");
        check(a, E(-8), ::Run([&] { return a * -8; }), "operator");
        check(a, E(0.5f), ::Run([&] { return a * E(0.5f); }), "operator");
        check(a, E(3), ::Run([&] { return a * 3; }), "operator");
      }
    }
  }
  EXPECT_EQ(failures, 0) << failures << " of " << checked << " products differ:\n" << first;
}

TEST(SoftwareFastPaths, WordDivisionGivesThePortableQuotientAndRemainder) {
  using software_extended_internal::DivideShiftedWord;
  using software_extended_internal::DivideShiftedWordPortably;
  std::mt19937_64 random(23);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> cases = {
      {0, 0x8000000000000000u},
      {0x7FFFFFFFFFFFFFFFu, 0x8000000000000000u},
      {0xFFFFFFFFFFFFFFFEu, 0xFFFFFFFFFFFFFFFFu},
      {1, 3},
      {0x8000000000000000u, 0xFFFFFFFFFFFFFFFFu},
  };
  for (int i = 0; i < 100000; ++i) {
    const std::uint64_t d = random() | std::uint64_t{1} << (random() % 64);
    cases.emplace_back(random() % d, d);
  }
  long long failures = 0;
  for (const auto& [x, d] : cases) {
    const auto fast = DivideShiftedWord(x, d), portable = DivideShiftedWordPortably(x, d);
    if (fast.quotient != portable.quotient || fast.remainder != portable.remainder) {
      ADD_FAILURE() << std::hex << x << "/" << d << ": " << fast.quotient << " r " << fast.remainder << " against "
                    << portable.quotient << " r " << portable.remainder;
      if (++failures == 10) break;
    }
  }
}

}  // namespace
