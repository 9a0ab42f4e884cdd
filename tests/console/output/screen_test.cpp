// The screen settings: each argument's range, and the attribute the
// colours give at its edges.
#include <gtest/gtest.h>

#include "console/base/errors.h"
#include "tests/console_fixture.h"

namespace {

TEST(ScreenSettings, ColoursOutsideTheirRangesAreIllegal) {
  // Each row puts one argument just past an end of its range and keeps the other two valid:
  // foreground runs 0 to 31, background and border 0 to 15.
  const struct {
    int foreground, background, border;
  } cases[] = {{-1, 0, 0}, {32, 0, 0}, {7, -1, 0}, {7, 16, 0}, {7, 0, -1}, {7, 0, 16}};
  for (const auto& c : cases) {
    PageConsole pc;
    const std::uint8_t before = pc.console.screenState.textAttribute;
    try {
      pc.console.screen.SetColours(c.foreground, c.background, c.border);
      ADD_FAILURE() << c.foreground << "," << c.background << "," << c.border << " taken";
    } catch (const RaisedError& ending) {
      EXPECT_EQ(ending.errorNumber, kErrorIllegalFunctionCall) << c.foreground << "," << c.background;
    }
    // A refused call must leave the attribute as it was, even when only the border is bad, as in
    // {7, 0, 16}.
    EXPECT_EQ(pc.console.screenState.textAttribute, before);
  }
}

// Foreground mod 16 fills the low four bits, background mod 8 the next three, and blinking the top
// bit. For {31, 15} that is 0x0F + 0x70 + 0x80 = 0xFF; for {12, 8} the background becomes 0,
// leaving 0x0C.
TEST(ScreenSettings, TheEdgesOfTheRangesGiveTheirAttributes) {
  const struct {
    int foreground, background;
    std::uint8_t attribute;
  } cases[] = {
      {0, 0, 0x00}, {15, 7, 0x7F}, {16, 0, 0x80},   // 16 and above blink
      {31, 15, 0xFF}, {12, 8, 0x0C}, {11, 8, 0x0B},  // background taken mod 8
  };
  for (const auto& c : cases) {
    PageConsole pc;
    pc.console.screen.SetColours(c.foreground, c.background, 15);
    EXPECT_EQ(pc.console.screenState.textAttribute, c.attribute) << c.foreground << "," << c.background;
  }
}

TEST(ScreenSettings, OnlyScreenModeZeroExists) {
  for (int mode : {-1, 1, 2, 7}) {
    PageConsole pc;
    try {
      pc.console.screen.SetScreenMode(mode);
      ADD_FAILURE() << "mode " << mode << " taken";
    } catch (const RaisedError& ending) {
      EXPECT_EQ(ending.errorNumber, kErrorIllegalFunctionCall) << mode;
    }
  }
  // A new console, so the flag cannot come from the refused modes above.
  PageConsole pc;
  pc.console.screen.SetScreenMode(0);
  EXPECT_TRUE(pc.console.screenState.activated);
}

}  // namespace
