// The test build keeps assert() in every library, whatever the build type:
// a broken precondition must stop the suite, not pass unseen.
#include <gtest/gtest.h>

#include "console/output/text_page.h"
#include "session/session_state.h"

namespace {

// Each call breaks a precondition checked inside a compiled library (not in
// an inline header of this file), so the death shows that library's asserts.
TEST(AssertionsDeathTest, LibrariesKeepTheirAsserts) {
  // Each death in a child started afresh; under an emulator (a build for
  // another processor) the program cannot start itself again, and the
  // child is forked.
#ifdef TARVOLIN_EMULATED
  GTEST_FLAG_SET(death_test_style, "fast");
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
#endif
  EXPECT_DEATH(
      {
        GasTable gases;
        gases.Row(GasTable::kRows + 1);
      },
      "number >= 1 && number <= kRows");
  EXPECT_DEATH(
      {
        const GasTable gases;
        gases.Row(0);
      },
      "number >= 1 && number <= kRows");
  EXPECT_DEATH(
      {
        static TextPage page;
        page.ScrollUp(0, 2, 0x07);
      },
      "row >= 1 && row <= rows_");
}

}  // namespace
