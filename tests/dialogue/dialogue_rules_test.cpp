// Rules of the dialogue seen whole: which case answers are taken, and the
// screen the program leaves after E.
#include <gtest/gtest.h>

#include <string>

#include "console/input/redirected_keys.h"
#include "console/output/output_stream.h"
#include "console/program_ending.h"
#include "dialogue/main_program.h"
#include "tests/console_fixture.h"
#include "tests/transcript_support.h"

namespace {

// How often the case is asked for, up to the first report of a session
// that answers the case question with `answer`, then with 2.
int CaseQuestions(const std::string& answer) {
  const SessionRun run = RunSession("7\n70\n" + answer + "\n2\n10,100\nE\n");
  EXPECT_EQ(run.status, 0) << answer;
  int asked = 0;
  for (std::size_t at = run.output.find("Select the desired case? "); at != std::string::npos;
       at = run.output.find("Select the desired case? ", at + 1))
    ++asked;
  return asked;
}

// 1, 2 and 3 (after the integer part) are taken; anything else is asked
// again.
TEST(CaseAnswers, OnlyOneToThreeAreTaken) {
  const struct {
    const char* answer;
    int asked;
  } cases[] = {
      {"0", 2},   {"0.99", 2}, {"-1", 2},  {"4", 2},   {"3.99", 1},
      {"1", 1},   {"1.5", 1},  {"2", 1},   {"-0.5", 2},
  };
  for (const auto& c : cases) EXPECT_EQ(CaseQuestions(c.answer), c.asked) << c.answer;
}

// A session on the screen (input redirected, output not): after E every
// row is blank in grey on black, the function-key line's row too.
TEST(EndOfTheDialogue, AClearedScreenInGreyOnBlack) {
  const std::string answers = "7\n70\n2\n10,100\nE\n";
  MemoryInput input(answers.data(), answers.size());
  RedirectedKeys keys(input);
  StringOutput output;
  Console console(ConsoleDevices{keys, output, true, false, nullptr, 25, 80});
  EXPECT_EQ(RunProgram(console, nullptr, MainProgram), 0);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const Cell& cell = console.page.At(row, column);
      ASSERT_EQ(cell.character, ' ') << row << "," << column;
      ASSERT_EQ(cell.attribute, 0x07) << row << "," << column;
    }
  }
}

}  // namespace
