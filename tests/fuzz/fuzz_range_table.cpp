// A range table's state from the bytes, run with each row's faults tested
// after the row and with every store checked: the output, the ending
// (error, number and place) and every session variable must agree.
//
// Input: one byte for the gas (1 + b % 10), one for the case (1 + b % 3),
// then seven values, each a selector byte and four bytes: volume, gauge
// pressure, mass, start, stop, step and the value left over in the
// variables a row writes. Selector below 64: the four bytes are the
// Real's bits (infinities and NaNs, which no variable can hold, become the
// largest Real of their sign); otherwise a decimal: the low 16 bits as a
// signed whole number times 10 to the power (selector % 48) - 24. Missing
// bytes read as zero. A table stops at the harness's output bound, which
// with at most two solves a row keeps each run short.
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/eos/range_table_runs.h"

namespace {

struct Bytes {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  std::uint8_t Next() { return at < size ? data[at++] : 0; }
};

Real NextValue(Bytes& bytes) {
  const std::uint8_t selector = bytes.Next();
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes.Next()) << (8 * i);
  if (selector < 64) {
    const Real value = std::bit_cast<Real>(bits);
    if (std::isfinite(value)) return value;
    return std::signbit(value) ? -3.4028235e38f : 3.4028235e38f;
  }
  const auto whole = static_cast<std::int16_t>(bits & 0xFFFFu);
  const double value = whole * std::pow(10.0, selector % 48 - 24);
  return static_cast<Real>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Bytes bytes{data, size};
  RangeTableInputs in;
  in.gas = 1 + bytes.Next() % 10;
  in.caseNumber = 1 + bytes.Next() % 3;
  in.volume = NextValue(bytes);
  in.pressureGauge = NextValue(bytes);
  in.mass = NextValue(bytes);
  in.start = NextValue(bytes);
  in.stop = NextValue(bytes);
  in.increment = NextValue(bytes);
  in.leftOver = NextValue(bytes);

  static RangeTableOutcome fast, checked;
  RunRangeTable(in, RowChecks::AfterEachRow, fast);
  RunRangeTable(in, RowChecks::AtEachStore, checked);
  const std::string difference = CompareOutcomes(fast, checked);
  if (!difference.empty()) {
    std::fprintf(stderr, "the two ways differ: %s\n  %s\n", difference.c_str(), DescribeInputs(in).c_str());
    std::abort();
  }
  return 0;
}
