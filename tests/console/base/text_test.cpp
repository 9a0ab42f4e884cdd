/*
 * Checks that taking the left part of a text stops at its length and raises an error for a
 * negative count, and that comparison heeds case, so an empty answer can be tested for a letter
 * like any other.
 */
#include "console/base/text.h"

#include <gtest/gtest.h>

#include "console/base/errors.h"

TEST(LeftTextAndTextEquals, AsTheCommandDispatchUsesThem) {
  EXPECT_EQ(LeftText(Text(""), 1).size(), 0u);
  EXPECT_TRUE(TextEquals(LeftText(Text("Run"), 1), Text("R")));
  EXPECT_FALSE(TextEquals(LeftText(Text("r"), 1), Text("R")));
  EXPECT_FALSE(TextEquals(Text(""), Text("R")));
  EXPECT_TRUE(TextEquals(Text(""), Text("")));
  EXPECT_EQ(LeftText(Text("abc"), 0).size(), 0u);
  EXPECT_EQ(LeftText(Text("abc"), 7).size(), 3u);
}

TEST(LeftTextAndTextEquals, NegativeCountIsIllegalFunctionCall) {
  try {
    LeftText(Text("abc"), -1);
    FAIL() << "no error raised";
  } catch (const RaisedError& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorIllegalFunctionCall);
  }
}
