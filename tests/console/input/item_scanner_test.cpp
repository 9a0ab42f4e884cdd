/*
 * Feeds single lines to ScanLine with a list of wanted item kinds and checks what comes back:
 * values accepted into a StagedValues, a rejection, or an error with its number. Most tests are
 * tables of RealLineCase run by CheckRealLines, where ScanReals turns the result into one string,
 * either the bit patterns of the values or the name of the outcome. Text items are checked
 * directly against the staged texts. Expected numbers are mostly written as float literals passed
 * through HexOf, so a match means the same bits, including the sign of a zero.
 */
#include "console/input/item_scanner.h"

#include <gtest/gtest.h>

#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/base/errors.h"

namespace {

std::string Hex(Real value) {
  char buffer[12];
  std::snprintf(buffer, sizeof buffer, "%08" PRIX32, std::bit_cast<std::uint32_t>(value));
  return buffer;
}

// Makes carriage returns, line feeds and tabs visible in failure messages, where the raw
// characters would break up or hide the line.
std::string Shown(const std::string& line) {
  std::string shown = "\"";
  for (char c : line) {
    if (c == '\r') shown += "\\r";
    else if (c == '\n') shown += "\\n";
    else if (c == '\t') shown += "\\t";
    else shown += c;
  }
  return shown + "\"";
}

std::string OutcomeName(const ScanResult& result) {
  switch (result.outcome) {
    case ScanOutcome::Accepted: return "accepted";
    case ScanOutcome::Rejected: return "rejected";
    case ScanOutcome::Error: return result.errorNumber == kErrorOverflow       ? "Overflow"
                                    : result.errorNumber == kErrorTypeMismatch ? "Type mismatch"
                                                                               : "error " + std::to_string(result.errorNumber);
  }
  return "?";
}

// Scans a line of RealItems and describes the result: the bit patterns of
// the values, space-separated, when accepted, else the outcome.
std::string ScanReals(const std::string& line, int itemCount) {
  // Three kinds are listed, so itemCount must not exceed 3; a smaller count uses the first ones.
  const ItemKind kinds[] = {ItemKind::RealItem, ItemKind::RealItem, ItemKind::RealItem};
  StagedValues staged{};
  const ScanResult result = ScanLine(line.data(), line.size(), kinds, itemCount, staged);
  if (result.outcome != ScanOutcome::Accepted) {
    // A rejection must carry error number 0 and an error a nonzero one. Checking it here covers
    // every table line that is not accepted.
    EXPECT_EQ(result.errorNumber == 0, result.outcome == ScanOutcome::Rejected) << "for " << Shown(line);
    return OutcomeName(result);
  }
  std::string values;
  for (int i = 0; i < itemCount; ++i) {
    if (i > 0) values += ' ';
    values += Hex(staged.numbers[i]);
  }
  return values;
}

std::string HexOf(float value) { return Hex(value); }

struct RealLineCase {
  int items;
  std::string line;
  std::string expected;
};

void CheckRealLines(const RealLineCase* cases, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i)
    EXPECT_EQ(ScanReals(cases[i].line, cases[i].items), cases[i].expected) << "for " << Shown(cases[i].line);
}

TEST(ScanLine, TypedNumberLines) {
  // A blank is no separator: "32 100 10" is the one number 3210010, so two items are lacking. A
  // comma always separates, so "1,000" is 1 and 0. An empty line is one empty item, which is 0
  // when one number is wanted and a rejection when two are.
  const RealLineCase kCases[] = {
      {1, "", HexOf(0)},
      {1, "  7  ", HexOf(7)},
      {1, "1 2", HexOf(12)},
      {1, "-", HexOf(0)},
      {1, "1e3", HexOf(1000)},
      {1, "2.5D-1", HexOf(0.25f)},
      {1, "12abc", "rejected"},
      {1, "abc", "rejected"},
      {1, "1.5.3", "rejected"},
      {1, "1,2", "rejected"},
      {1, "5,", "rejected"},
      {1, "\"5\"", "rejected"},
      {1, "1e39", "Overflow"},
      {1, "1e400", "Overflow"},
      {1, "5%", HexOf(5)},
      {1, "5.5%", "Type mismatch"},
      {1, "&HA", HexOf(10)},
      {1, "&hffff", HexOf(-1)},
      {1, "&17", HexOf(15)},
      {2, "10,100", HexOf(10) + " " + HexOf(100)},
      {2, "10", "rejected"},
      {2, ",100", HexOf(0) + " " + HexOf(100)},
      {2, "10,", HexOf(10) + " " + HexOf(0)},
      {2, "1,000", HexOf(1) + " " + HexOf(0)},
      {2, "", "rejected"},
      {3, "32 100 10", "rejected"},
      {3, "70,1234.5678,10.5", HexOf(70) + " " + HexOf(1234.5678f) + " " + HexOf(10.5f)},
  };
  CheckRealLines(kCases, std::size(kCases));
}

TEST(ScanLine, KnownBitPatterns) {
  // The last cases lie at the ends of the single range. 3.4028235E38 rounds to the largest finite
  // value, while 3.4028236E38 is past the halfway point to 2^128 and overflows. The smallest
  // positive value is about 1.4E-45, so 1E-45 rounds up to it and 1E-46 down to zero.
  const RealLineCase kCases[] = {
      {1, "0.1", "3DCCCCCD"},        {1, ".0216", "3CB0F27C"},        {1, "-.00506", "BBA5CE5B"},
      {1, "14.6959", "416B2268"},    {1, "3.4028235E38", "7F7FFFFF"}, {1, "3.4028236E38", "Overflow"},
      {1, "1E-45", "00000001"},      {1, "1E-46", "00000000"},
  };
  CheckRealLines(kCases, std::size(kCases));
}

// The form of a decimal number: signs, points, the exponent mark, and the
// blanks it passes over.
TEST(ScanLine, DecimalNumberForm) {
  // Digits may be absent altogether: "." and "E5" are 0, and an exponent mark without digits
  // counts as exponent 0. The sign of a written zero is dropped, so "-0" gives +0, but "-1e-50"
  // has nonzero digits and underflows to -0. HexOf tells the two apart.
  const RealLineCase kCases[] = {
      {1, "1 2 . 5", HexOf(12.5f)},
      {1, "\t1\r2\n.5\r", HexOf(12.5f)},
      {1, "- 5", HexOf(-5)},
      {1, "+5", HexOf(5)},
      {1, "--5", "rejected"},
      {1, "+-5", "rejected"},
      {1, "5-3", "rejected"},
      {1, ".", HexOf(0)},
      {1, "5.", HexOf(5)},
      {1, ".5", HexOf(0.5f)},
      {1, "E5", HexOf(0)},
      {1, "-.E5", HexOf(0)},
      {1, "-0", HexOf(0)},
      {1, "-0.000", HexOf(0)},
      {1, "1E", HexOf(1)},
      {1, "1e+", HexOf(1)},
      {1, "1d", HexOf(1)},
      {1, "1 E - 2", HexOf(0.01f)},
      {1, "1E5.3", "rejected"},
      {1, "1E5E3", "rejected"},
      {1, "1E-+5", "rejected"},
      {1, "0001.5000", HexOf(1.5f)},
      // Where an unbroken number gives way to the blanks it passes over.
      {1, "1E 5", HexOf(1e5f)},
      {1, "1E+ 5", HexOf(1e5f)},
      {1, "1 e2", HexOf(100)},
      {1, "12\r", HexOf(12)},
      {1, "-12.5 ", HexOf(-12.5f)},
      {1, "1.5e1!", HexOf(15)},
      {1, "5e2%", "Type mismatch"},
      {1, "5.5e", HexOf(5.5f)},
      {1, "1e-50", HexOf(0)},
      {1, "-1e-50", HexOf(-0.0f)},
      {2, "5 , 6", HexOf(5) + " " + HexOf(6)},
      {2, "5\t,\n6\t", HexOf(5) + " " + HexOf(6)},
  };
  CheckRealLines(kCases, std::size(kCases));
}

// The kept digits are the first 19 significant ones; the rest are dropped,
// not rounded, though they still scale the number.
TEST(ScanLine, NineteenDigitsKept) {
  // The first two results depend on rounding to double before single. The midpoint between
  // 3F800001 and 3F800002 is about 1.000000178813934326, and half a double step there is about
  // 1.1102e-16. Cut to 19 digits, the first number ends in 215 and lies 1.1117e-16 below the
  // midpoint, so it stays below. The second, ending in 216, lies 1.1017e-16 below, becomes the
  // midpoint as a double, and then goes to the even neighbour. Leading zeros use up none of the 19
  // digits.
  const RealLineCase kCases[] = {
      // Rounded at the 19th digit this would meet the tie and give 3F800002.
      {1, "1.0000001788139342159", "3F800001"},
      {1, "1.000000178813934216", "3F800002"},
      {1, "0.00000000010000001788139342159e10", "3F800001"},
      {1, "10000001788139342159e-19", "3F800001"},
      // Dropped digits before the point still count as places.
      {1, "12345678901234567890123", HexOf(1.2345678901234567890123e22f)},
      {1, "99999999999999999999999999999999999999", HexOf(1e38f)},
      {1, "999999999999999999999999999999999999999", "Overflow"},
      {1, "0." + std::string(44, '0') + "14", "00000001"},
      {1, std::string(300, '1') + "e-300", HexOf(1.0f / 9.0f)},
      {1, "." + std::string(300, '0') + "1e301", HexOf(1)},
  };
  CheckRealLines(kCases, std::size(kCases));
}

// Exponent digits are read on past 32767, which the exponent never leaves:
// no wrap-around, however many digits.
TEST(ScanLine, ExponentStopsAt32767) {
  // A 16-bit wrap would turn 65536 into 0 and give 1 for "1E65536", and would turn -65535 into 1
  // and give 10 for "1E-65535". Zero digits stay 0 under an exponent that would overflow any other
  // number.
  const RealLineCase kCases[] = {
      {1, "1E32767", "Overflow"},
      {1, "1E65536", "Overflow"},
      {1, "1E99999999999999999999", "Overflow"},
      {1, "1E-65535", HexOf(0)},
      {1, "1E-99999999999999999999", HexOf(0)},
      {1, "0E99999", HexOf(0)},
      {1, "-1E-32768", HexOf(-0.0f)},
  };
  CheckRealLines(kCases, std::size(kCases));
}

TEST(ScanLine, HexadecimalAndOctal) {
  // Without a minus, a pattern up to FFFF is read as signed 16 bits and a larger one as signed 32
  // bits, so &HFFFF is -1 but &H10000 is 65536. A minus negates the pattern in 32 bits without the
  // 16-bit reading: &H-FFFF is -65535, and &H-FFFFFFFF wraps to 1. Overflow means more than 32
  // significant bits; leading zeros do not count. After a bare & the digits are octal.
  const RealLineCase kCases[] = {
      {1, "&HFFFF", HexOf(-1)},
      {1, "&H8000", HexOf(-32768)},
      {1, "&H7FFF", HexOf(32767)},
      {1, "&H10000", HexOf(65536)},
      {1, "&HFFFFFFFF", HexOf(-1)},
      {1, "&H80000000", HexOf(-2147483648.0f)},
      {1, "&H7FFFFFFF", HexOf(2147483648.0f)},  // 2^31 - 1 rounds to 2^31
      {1, "&H1000001", HexOf(16777216)},          // 2^24 + 1 ties to even
      {1, "&H1000003", HexOf(16777220)},
      {1, "&h-1", HexOf(-1)},
      {1, "&H-FFFF", HexOf(-65535)},
      {1, "&H-FFFFFFFF", HexOf(1)},
      {1, "&H+FFFF", HexOf(-1)},
      {1, "&O17", HexOf(15)},
      {1, "&o-17", HexOf(-15)},
      {1, "&-17", HexOf(-15)},
      {1, "&177777", HexOf(-1)},
      {1, "&37777777777", HexOf(-1)},
      {1, "&H", HexOf(0)},
      {1, "&", HexOf(0)},
      {1, "&O", HexOf(0)},
      {1, " &HA ", HexOf(10)},
      {2, "&HA,&O7", HexOf(10) + " " + HexOf(7)},
      {1, "&H00000000FF", HexOf(255)},
      {1, "&H100000000", "Overflow"},
      {1, "&O40000000000", "Overflow"},
      {1, "&18", "rejected"},
      {1, "&H1G", "rejected"},
      {1, "&H 1", "rejected"},  // nothing is passed over inside
      {1, "&H1.5", "rejected"},
      {1, "&H1E3", HexOf(0x1E3)},
      {1, "&H--1", "rejected"},
  };
  CheckRealLines(kCases, std::size(kCases));
}

TEST(ScanLine, TypeCharacters) {
  // The written form counts as well as the value: "5.%" and "5e0%" are whole numbers, yet the
  // point or the exponent rules out %. Likewise @ allows four decimals at most, so "1.00000@"
  // fails. Its limits are those of a signed 64-bit integer divided by 10000. For radix numbers, &
  // looks at the magnitude as written: &H-80000001& fails although negating it in 32 bits would
  // give 2147483647. &H-FFFF8001% passes because it wraps to 32767.
  const RealLineCase kCases[] = {
      {1, "5!", HexOf(5)},
      {1, "5.5#", HexOf(5.5f)},
      {1, "1e3!", HexOf(1000)},
      {1, "5 %", HexOf(5)},
      {1, "5% ", HexOf(5)},
      {1, "5%%", "rejected"},
      {1, "5%x", "rejected"},
      {1, "-32768%", HexOf(-32768)},
      {1, "32767%", HexOf(32767)},
      {1, "32768%", "Type mismatch"},
      {1, "-32769%", "Type mismatch"},
      {1, "40000%", "Type mismatch"},
      {1, "5.%", "Type mismatch"},
      {1, "5e0%", "Type mismatch"},
      {1, "5e%", "Type mismatch"},
      {1, "1e39%", "Overflow"},
      {1, "1e39!", "Overflow"},
      {1, "2147483647&", HexOf(2147483647.0f)},
      {1, "-2147483648&", HexOf(-2147483648.0f)},
      {1, "2147483648&", "Type mismatch"},
      {1, "12345678901234567890&", "Type mismatch"},
      {1, "5.0&", "Type mismatch"},
      {1, "1.2345@", HexOf(1.2345f)},
      {1, "1.23456@", "Type mismatch"},
      {1, "1.00000@", "Type mismatch"},
      {1, "1e2@", "Type mismatch"},
      {1, "922337203685477.5807@", HexOf(922337203685477.5807f)},
      {1, "922337203685477.5808@", "Type mismatch"},
      {1, "-922337203685477.5808@", HexOf(-922337203685477.5808f)},
      {1, "-922337203685477.5809@", "Type mismatch"},
      {1, "&HFFFF%", HexOf(-1)},
      {1, "&H-FFFF%", HexOf(-65535)},
      {1, "&H-FFFF8001%", HexOf(32767)},  // from 65536 on, the 16-bit range counts
      {1, "&H-FFFF8000%", "Type mismatch"},  // 32768
      {1, "&H10000%", "Type mismatch"},
      {1, "&H7FFFFFFF&", HexOf(2147483648.0f)},
      {1, "&H80000000&", "Type mismatch"},
      {1, "&H-80000000&", HexOf(-2147483648.0f)},
      {1, "&H-80000001&", "Type mismatch"},
      {1, "&HFFFFFFFF@", HexOf(-1)},
      {1, "&HFF#", HexOf(255)},
      {1, "&HFF %", "rejected"},  // a radix number passes over nothing before its type character
  };
  CheckRealLines(kCases, std::size(kCases));
}

struct TextLineCase {
  const char* line;
  const char* expected;  // nullptr: rejected
};

TEST(ScanLine, TypedTextLines) {
  // Blanks and tabs before the text are skipped, but at its end a tab stays. A quote is special
  // only as the item's first character; it then shields commas, may be left unclosed at the end of
  // the line, and allows nothing but blanks after its closing partner.
  constexpr TextLineCase kCases[] = {
      {"", ""},
      {"  r un  ", "r un"},
      {"R,G", nullptr},
      {"\"R,G\"", "R,G"},
      {"\"ab", "ab"},
      {"\"ab\"  ", "ab"},
      {"\"ab\"c", nullptr},
      {"\"\"", ""},
      {"   ", ""},
      {"\tE", "E"},
      {"a\"b", "a\"b"},
      {"run\t", "run\t"},  // only spaces are trimmed
      {"Carbon Dioxide", "Carbon Dioxide"},
  };
  const ItemKind kinds[] = {ItemKind::TextItem};
  for (const TextLineCase& c : kCases) {
    StagedValues staged{};
    const ScanResult result = ScanLine(c.line, std::strlen(c.line), kinds, 1, staged);
    if (c.expected == nullptr) {
      EXPECT_EQ(OutcomeName(result), "rejected") << "for " << Shown(c.line);
    } else {
      ASSERT_EQ(OutcomeName(result), "accepted") << "for " << Shown(c.line);
      EXPECT_EQ(std::string(staged.texts[0].data(), staged.texts[0].size()), c.expected)
          << "for " << Shown(c.line);
    }
  }
}

TEST(ScanLine, MixedItemsGoToTheirOwnSlots) {
  const ItemKind kinds[] = {ItemKind::TextItem, ItemKind::RealItem, ItemKind::TextItem};
  StagedValues staged{};
  const std::string line = "\"Air\", 29 ,x y ";
  // A slot is chosen by the item's place in the line, not by a count for its kind: the number is
  // second, so it lands in numbers[1], and the second text in texts[2].
  ASSERT_EQ(OutcomeName(ScanLine(line.data(), line.size(), kinds, 3, staged)), "accepted");
  EXPECT_EQ(std::string(staged.texts[0].data(), staged.texts[0].size()), "Air");
  EXPECT_EQ(Hex(staged.numbers[1]), HexOf(29));
  EXPECT_EQ(std::string(staged.texts[2].data(), staged.texts[2].size()), "x y");
}

// The first item that goes wrong decides; nothing after it is looked at.
TEST(ScanLine, FirstFaultDecides) {
  // Overflow is decided as soon as the number itself is read, before the characters behind it are
  // judged, so "1e39abc" overflows where "12abc" is rejected. In "1,2,3," the three items are fine
  // and the comma after them is the fault.
  const RealLineCase kCases[] = {
      {2, "1e39,abc", "Overflow"},
      {2, "abc,1e39", "rejected"},
      {2, "1,5.5%", "Type mismatch"},
      {3, "1,2,3,", "rejected"},
      {2, "1e39abc", "Overflow"},
  };
  CheckRealLines(kCases, std::size(kCases));
}

TEST(ScanLine, LongestLineOfText) {
  // Unquoted text of 255 characters must be kept whole, neither cut short nor refused.
  const std::string line(255, 'x');
  const ItemKind kinds[] = {ItemKind::TextItem};
  StagedValues staged{};
  ASSERT_EQ(OutcomeName(ScanLine(line.data(), line.size(), kinds, 1, staged)), "accepted");
  EXPECT_EQ(staged.texts[0].size(), 255u);
}

}  // namespace
