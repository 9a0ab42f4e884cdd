#include "console/terminal/capability_expansion.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Expanded(const char* capability, int first, int second, std::size_t capacity = 64) {
  char out[64];
  const std::size_t length = ExpandParameters(capability, first, second, out, capacity);
  return std::string(out, length);
}

TEST(CapabilityExpansion, TheVt100FormsWithTheirParameters) {
  struct Case {
    const char* capability;
    int first;
    int second;
    const char* expanded;
  };
  const Case cases[] = {
      {"\033[%i%p1%d;%p2%dH", 0, 0, "\033[1;1H"},          // cup, zero-based in, one-based out
      {"\033[%i%p1%d;%p2%dH", 24, 79, "\033[25;80H"},
      {"\033[%i%p1%d;%p2%dr", 0, 23, "\033[1;24r"},        // csr
      {"\033[3%p1%dm", 4, 0, "\033[34m"},                  // setaf
      {"\033[4%p1%dm", 7, 0, "\033[47m"},                  // setab
      {"\033[%p2%d;%p1%dH", 3, 9, "\033[9;3H"},            // the second parameter first
      {"\033[%p1%d%%", 50, 0, "\033[50%"},
      {"\033[0m", 5, 5, "\033[0m"},                        // no parameter at all
      {"\033[%p1%d q", 4, 0, "\033[4 q"},                  // Ss
      {"\033[%i%p1%dA", -2, 0, "\033[-1A"},
      {"\033[2J$<50>", 0, 0, "\033[2J"},                   // padding dropped
      {"\033[%p1%dX$<2*/>Y", 7, 0, "\033[7XY"},
      {"\033$[5m", 0, 0, "\033$[5m"},                      // a lone $ is text
  };
  for (const Case& test : cases)
    EXPECT_EQ(Expanded(test.capability, test.first, test.second), test.expanded) << test.capability;
}

TEST(CapabilityExpansion, AnotherOperatorOrTooLittleRoomGivesNothing) {
  const char* refused[] = {
      "\033[%?%p1%{8}%<%t3%p1%d%e9%p1%d%;m",  // a conditional
      "\033[%p1%c",                          // a character
      "\033[%p3%d",                          // a third parameter
      "\033[%d",                             // nothing pushed
      "\033[%p1%p2%p1%d",                    // a third push
      "\033[%",                              // cut short
  };
  for (const char* capability : refused) EXPECT_EQ(Expanded(capability, 1, 2), "") << capability;

  // "\033[25;80H" is 8 bytes and its NUL: 9 bytes of room are enough.
  EXPECT_EQ(Expanded("\033[%i%p1%d;%p2%dH", 24, 79, 9), "\033[25;80H");
  EXPECT_EQ(Expanded("\033[%i%p1%d;%p2%dH", 24, 79, 8), "");
  EXPECT_EQ(Expanded("abc", 0, 0, 0), "");
}

}  // namespace
