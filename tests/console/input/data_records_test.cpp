/*
 * Reads items from small sets of records through DataRecords and checks both the values and the
 * errors raised. The object keeps one read position that text and number reads share, so the calls
 * must follow the order and kinds of the items as written. Numbers are compared by bit pattern,
 * and a failing read is recognised by the error number carried in the RaisedError it throws.
 */
#include "console/input/data_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/base/errors.h"

namespace {

// Comparing bits tells -0.0 from 0.0 and shows a difference in the last place, both of which could
// slip by in a printed decimal. Eight digits and the terminator fit the buffer.
std::string Hex(Real value) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "%08" PRIX32, std::bit_cast<std::uint32_t>(value));
  return buffer;
}

std::string AsString(const Text& text) { return std::string(text.data(), text.size()); }

constexpr const char* kFirstRecords[] = {
    " \"Helium\",.0216,.05984,.014,0,.004,4.0026",
    " \"Neon\",.2125,.2196,.02060,0,.101,20.183",
    " \"Argon\",1.2907,.2328,.03931,0,5.99,39.948",
    " \"Hydrogen\",.1975,-.00506,.02096,-.04359,.0504,2.01594",
};

TEST(DataRecords, HeliumRecordItems) {
  DataRecords data(kFirstRecords, 1);
  Text name;
  data.ReadDataText(name);
  EXPECT_EQ(AsString(name), "Helium");
  const char* const kExpected[] = {"3CB0F27C", "3D751ACA", "3C656042", "00000000", "3B83126F", "4080154D"};
  for (const char* expected : kExpected) {
    // The -1 makes the record's fourth number, a plain 0, prove that it was stored.
    Real value = -1.0f;
    data.ReadDataReal(value);
    EXPECT_EQ(Hex(value), expected);
  }
}

// Items follow one another across records, in order, and never go back.
TEST(DataRecords, ItemsRunOnAcrossRecords) {
  DataRecords data(kFirstRecords, 4);
  std::string names;
  Real a = 0.0f;
  for (int row = 1; row <= 4; ++row) {
    Text name;
    data.ReadDataText(name);
    names += AsString(name) + ";";
    Real constants[6];
    for (Real& constant : constants) data.ReadDataReal(constant);
    // Overwritten on every row, so after the loop it holds the second number of the last record.
    a = constants[1];
  }
  EXPECT_EQ(names, "Helium;Neon;Argon;Hydrogen;");
  EXPECT_EQ(Hex(a), "BBA5CE5B") << "a of Hydrogen, -.00506";
  Real past = 0.0f;
  try {
    data.ReadDataReal(past);
    FAIL() << "read past the last record without an error";
  } catch (const RaisedError& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorOutOfData);
  }
}

// The position after a comma is the next character, and after the end of a
// record the start of the next: a trailing comma leaves one empty item.
TEST(DataRecords, EmptyItemsAndBlanks) {
  // The first three reads use up two records: "1," gives 1 and then an empty item, and the blank
  // record gives another, both read as 0. In the third record the blanks around the quoted text
  // are skipped, "5 6" joins to 56, and the unquoted text loses its trailing blanks but keeps the
  // inner one.
  constexpr const char* kRecords[] = {"1,", "  ", "\t\"a b\" , 5 6 ,Carbon Dioxide  ", "&HFF"};
  DataRecords data(kRecords, 4);
  Real first = 0, empty = -1, blank = -1, joined = 0, hex = 0;
  Text quoted, plain;
  data.ReadDataReal(first);
  data.ReadDataReal(empty);
  data.ReadDataReal(blank);
  data.ReadDataText(quoted);
  data.ReadDataReal(joined);
  data.ReadDataText(plain);
  data.ReadDataReal(hex);
  EXPECT_EQ(Hex(first), Hex(1.0f));
  EXPECT_EQ(Hex(empty), Hex(0.0f));
  EXPECT_EQ(Hex(blank), Hex(0.0f));
  EXPECT_EQ(AsString(quoted), "a b");
  EXPECT_EQ(Hex(joined), Hex(56.0f)) << "blanks inside a number are passed over";
  EXPECT_EQ(AsString(plain), "Carbon Dioxide");
  EXPECT_EQ(Hex(hex), Hex(255.0f));
}

struct DataErrorCase {
  const char* record;
  bool text;  // read as a text item, else as a Real
  int reads;  // the read that fails
  int error;
};

TEST(DataRecords, ErrorsAreFatal) {
  // Overflow is found before the type character is weighed, so "1e39%" is no type mismatch. In
  // "1,2 3 x" the second item joins to 23 and then meets the x, which is a syntax error at read 2.
  constexpr DataErrorCase kCases[] = {
      {"1,2", false, 3, kErrorOutOfData},
      {"\"Helium\"", false, 1, kErrorSyntax},
      {"\"Helium\"x,1", true, 1, kErrorSyntax},
      {"1x", false, 1, kErrorSyntax},
      {"1,2 3 x", false, 2, kErrorSyntax},
      {"1e39", false, 1, kErrorOverflow},
      {"1e39%", false, 1, kErrorOverflow},
      {"&H100000000", false, 1, kErrorOverflow},
      {"5.5%", false, 1, kErrorTypeMismatch},
      {"0,40000%", false, 2, kErrorTypeMismatch},
  };
  for (const DataErrorCase& c : kCases) {
    const char* const records[] = {c.record};
    DataRecords data(records, 1);
    // Declared outside the try block so that the handler can tell which read threw; an error that
    // comes too early fails the test as well.
    int read = 0;
    try {
      for (read = 1; read <= c.reads; ++read) {
        Text text;
        Real number = 0.0f;
        if (c.text) data.ReadDataText(text);
        else data.ReadDataReal(number);
      }
      ADD_FAILURE() << "no error for " << c.record;
    } catch (const RaisedError& ending) {
      EXPECT_EQ(ending.errorNumber, c.error) << "for " << c.record;
      EXPECT_EQ(read, c.reads) << "the error came at another read, for " << c.record;
    }
  }
}

TEST(DataRecords, NoRecordsIsOutOfData) {
  DataRecords data(nullptr, 0);
  Text text;
  try {
    data.ReadDataText(text);
    FAIL() << "no error";
  } catch (const RaisedError& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorOutOfData);
  }
}

}  // namespace
