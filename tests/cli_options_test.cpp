// The command line's readings of its values: gases by number or name, and
// numbers as the dialogue's scanner reads an answer.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "dialogue/command_line.h"

namespace {

TEST(CommandLineGas, ANumberOrTheListedNameInAnyCaseWithABlankOrAHyphen) {
  // An expected 0 means the text names no gas. "11" is one past the highest number accepted here,
  // and "7.0" fails although "07" passes, so a number must be plain digits. One blank or one
  // hyphen may part a name's words, but blanks around the name are not trimmed.
  const struct {
    const char* text;
    int number;
  } cases[] = {
      {"1", 1},           {"10", 10},         {"07", 7},     {"0", 0},          {"11", 0},
      {"7.0", 0},         {"Air", 7},         {"air", 7},    {"AIR", 7},        {"helium", 1},
      {"methane", 10},    {"Carbon Dioxide", 8}, {"carbon-dioxide", 8}, {"CARBON-DIOXIDE", 8},
      {"carbon  dioxide", 0}, {"carbondioxide", 0}, {"carbon_dioxide", 0}, {" air", 0}, {"air ", 0},
      {"", 0},            {"xenon", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(GasNamed(c.text), c.number) << "'" << c.text << "'";
}

TEST(CommandLineValues, ReadAsTheDialogueReadsAnAnswer) {
  // An empty or blank text is refused here, though ScanLine itself accepts such a line as one item
  // of value 0.
  const struct {
    const char* text;
    bool read;
    float value;
  } cases[] = {
      {"70", true, 70.0f},  {"-40.5", true, -40.5f}, {"1 0", true, 10.0f},  // blanks inside a number
      {"&H10", true, 16.0f}, {"2.5D-1", true, 0.25f}, {".", true, 0.0f},
      {"0.1", true, 0.1f},  {"", false, 0},          {"  ", false, 0},      // no item at all
      {"1,2", false, 0},    {"ten", false, 0},        {"1e39", false, 0},    // overflow
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that the 0 read from "." was really stored.
    Real value = -1;
    EXPECT_EQ(ScanValues(c.text, &value, 1), c.read) << "'" << c.text << "'";
    if (c.read) {
      EXPECT_EQ(std::bit_cast<std::uint32_t>(value), std::bit_cast<std::uint32_t>(c.value)) << c.text;
    }
  }
  Real range[3] = {};
  ASSERT_TRUE(ScanValues("0,100,-10", range, 3));
  EXPECT_EQ(range[0], 0.0f);
  EXPECT_EQ(range[1], 100.0f);
  EXPECT_EQ(range[2], -10.0f);
  // The number of values must match exactly, so both two and four are refused where three are
  // wanted.
  EXPECT_FALSE(ScanValues("0,100", range, 3));
  EXPECT_FALSE(ScanValues("0,100,1,2", range, 3));
}

}  // namespace
