// The location an error report shows: every raising place its own, the
// same place always the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "console/base/code_location.h"
#include "console/base/errors.h"
#include "console/number/real_arithmetic.h"
#include "eos/calculation_cases.h"
#include "gasdata/gas_table.h"

namespace {

constexpr unsigned kRaiseLine = __LINE__ + 1;
void RaiseHere() { RaiseError(kErrorOverflow); }
constexpr unsigned kRaiseOtherLine = __LINE__ + 1;
void RaiseOnAnotherLine() { RaiseError(kErrorOverflow); }
constexpr unsigned kStoreLine = __LINE__ + 1;
void StoreTooLarge() { StoreReal(ExtendedFromBits(0x4080, 0xBC143FA4E250EB31u)); }  // 1e39

// Division by zero in the computations, raised inside the eos library.
void Case2WithoutMass() {
  SessionState s;
  LoadGasTable(s);
  s.GasNumber = 7;
  s.Temperature = 70;
  s.Volume = 10;
  ComputeCase2(s);
}
void Case1AtZeroAbsolutePressure() {
  SessionState s;
  LoadGasTable(s);
  SilentSolver silent;
  s.GasNumber = 5;
  s.Temperature = 70;
  s.Volume = 10;
  s.PressureGauge = -14.6959f;
  (void)ComputeCase1(s, silent);
}

CodeLocation RaisedAt(void (*raise)()) {
  try {
    raise();
  } catch (const RaisedError& ending) {
    return ending.where;
  }
  ADD_FAILURE() << "nothing raised";
  return {};
}

bool operator==(CodeLocation x, CodeLocation y) { return x.segment == y.segment && x.offset == y.offset; }

struct Place {
  const char* name;
  void (*raise)();
  const char* file;  // where the raising call is written
  unsigned line;     // 0: a line of the library, not checked here
};

const Place kPlaces[] = {
    {"RaiseError here", RaiseHere, "code_location_test.cpp", kRaiseLine},
    {"RaiseError on another line", RaiseOnAnotherLine, "code_location_test.cpp", kRaiseOtherLine},
    {"a store that overflows", StoreTooLarge, "code_location_test.cpp", kStoreLine},
    {"case 2, mass 0", Case2WithoutMass, "calculation_cases.cpp", 0},
    {"case 1, absolute pressure 0", Case1AtZeroAbsolutePressure, "molar_volume_solver.cpp", 0},
};

TEST(CodeLocation, EachPlaceNamesItsFileAndLine) {
  for (const Place& place : kPlaces) {
    const CodeLocation where = RaisedAt(place.raise);
    // The calling place, not the raising routine's own header.
    EXPECT_EQ(where.segment, FileSegment(place.file)) << place.name;
    if (place.line != 0) {
      EXPECT_EQ(where.offset, place.line) << place.name;
    }
  }
}

TEST(CodeLocation, SamePlaceSameLocationDistinctPlacesDistinct) {
  std::vector<CodeLocation> first;
  for (const Place& place : kPlaces) first.push_back(RaisedAt(place.raise));
  for (std::size_t i = 0; i < std::size(kPlaces); ++i) {
    EXPECT_TRUE(RaisedAt(kPlaces[i].raise) == first[i]) << kPlaces[i].name << " raised again";
    for (std::size_t j = 0; j < i; ++j)
      EXPECT_FALSE(first[i] == first[j]) << kPlaces[i].name << " and " << kPlaces[j].name;
  }
}

// The segment is the 32-bit FNV-1a hash of the file's base name, its two
// halves xor'ed: the hashes below are the function's known values, so a
// segment shown in a report can be traced to its file.
TEST(CodeLocation, SegmentFoldsTheBaseNamesHash) {
  const struct {
    const char* path;
    std::uint32_t hash;  // FNV-1a of the base name
  } cases[] = {
      {"", 0x811C9DC5u},
      {"a", 0xE40C292Cu},
      {"foobar", 0xBF9CF968u},
      {"console/base/foobar", 0xBF9CF968u},  // the folders do not count
  };
  for (const auto& c : cases)
    EXPECT_EQ(FileSegment(c.path), static_cast<std::uint16_t>((c.hash >> 16) ^ (c.hash & 0xFFFFu))) << c.path;
}

// The segment comes from the file's base name alone; two files of the tree
// with one segment would give one location to two places.
TEST(CodeLocation, EverySourceFileHasItsOwnSegment) {
  std::map<std::uint16_t, std::string> seen;
  int files = 0;
  for (const char* folder : {"console", "session", "gasdata", "eos", "dialogue"}) {
    const std::filesystem::path root = std::filesystem::path(TARVOLIN_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
      ++files;
      const std::string name = entry.path().filename().string();
      const auto [at, added] = seen.emplace(FileSegment(name.c_str()), entry.path().string());
      EXPECT_TRUE(added) << entry.path() << " and " << at->second;
    }
  }
  EXPECT_GT(files, 40);
}

}  // namespace
