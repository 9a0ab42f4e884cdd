#include "console/program_runtime.h"
#include "console/prompted_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/console_fixture.h"

namespace {

void PrintThenDivideByZero(Console& console) {
  console.printer.PrintString("done", ItemEnd::EndLine);
  volatile Real zero = 0;
  StoreReal(Load(1) / Load(zero));
}

void PrintThenEnd(Console& console) {
  console.printer.PrintString("done", ItemEnd::EndLine);
  EndProgram();
}

void AskOnce(Console& console) {
  Real value = 0;
  PromptedInput(console, "Temperature (deg f)", {value});
}

TEST(ProgramEndings, NormalEndPrintsNothingAndGivesZero) {
  StreamConsole sc("");
  EXPECT_EQ(RunProgram(sc.console, nullptr, PrintThenEnd), 0);
  EXPECT_EQ(sc.output.text, "done\r\n");
}

TEST(ProgramEndings, FaultReportOnStreams) {
  StreamConsole sc("");
  EXPECT_EQ(RunProgram(sc.console, nullptr, PrintThenDivideByZero), 255);
  const std::string& out = sc.output.text;
  ASSERT_TRUE(out.starts_with("done\r\n\r\nDivision by zero in module MERU     at address ")) << out;
  EXPECT_EQ(out.size(), std::string("done\r\n\r\nDivision by zero in module MERU     at address ").size() + 9 + 2);
  EXPECT_TRUE(out.ends_with("\r\n"));
  EXPECT_EQ(out[out.size() - 7], ':');
}

TEST(ProgramEndings, EndOfInputIsUnprintableError) {
  StreamConsole sc("12");
  EXPECT_EQ(RunProgram(sc.console, nullptr, AskOnce), 255);
  EXPECT_TRUE(sc.output.text.starts_with("Temperature (deg f)? \r\nUnprintable error in module MERU     at address "))
      << sc.output.text;
}

TEST(ProgramEndings, BreakByteEndsWithZero) {
  StreamConsole sc("12\x03" "5\n");
  EXPECT_EQ(RunProgram(sc.console, nullptr, AskOnce), 0);
  EXPECT_EQ(sc.output.text, "Temperature (deg f)? *Break*");
}

TEST(ProgramEndings, No87ValueComesFirstWithoutLeadingBlanks) {
  const struct {
    const char* value;
    const char* output;
  } cases[] = {{"  coprocessor ignored", "coprocessor ignored\r\ndone\r\n"}, {"   ", "done\r\n"}, {"", "done\r\n"},
               {nullptr, "done\r\n"},
               // Its bytes as they are: a lone CR or LF stays one byte.
               {"one\rtwo", "one\rtwo\r\ndone\r\n"}, {"one\ntwo", "one\ntwo\r\ndone\r\n"},
               {"one\r\ntwo", "one\r\ntwo\r\ndone\r\n"}, {"\n", "\n\r\ndone\r\n"}};
  for (const auto& c : cases) {
    StreamConsole sc("");
    RunProgram(sc.console, c.value, PrintThenEnd);
    EXPECT_EQ(sc.output.text, c.output) << (c.value ? c.value : "(unset)");
  }
}

TEST(ProgramEndingsAtTheConsole, FaultThenClosingPromptWaitsForAKey) {
  PageConsole pc;
  pc.keys.Type("k");
  EXPECT_EQ(RunProgram(pc.console, nullptr, PrintThenDivideByZero), 255);
  EXPECT_EQ(pc.Row(1), "done");
  EXPECT_EQ(pc.Row(2), "");
  EXPECT_TRUE(pc.Row(3).starts_with("Division by zero in module MERU     at address ")) << pc.Row(3);
  EXPECT_EQ(pc.Row(4), "");
  EXPECT_EQ(pc.Row(5), "Hit any key to return to system");
  EXPECT_EQ(pc.keys.next, 1u);  // the key was read
  EXPECT_GE(pc.keys.discards, 2);
  EXPECT_EQ(pc.console.page.cursorRow, 6);
}

TEST(ProgramEndingsAtTheConsole, BreakStandsRightAfterTheTypedText) {
  PageConsole pc;
  pc.keys.Type("123\x03" "k");
  EXPECT_EQ(RunProgram(pc.console, nullptr, AskOnce), 0);
  EXPECT_EQ(pc.Row(1), "Temperature (deg f)? 123*Break*");
  EXPECT_EQ(pc.Row(2), "Hit any key to return to system");
}

TEST(ProgramEndingsAtTheConsole, NormalEndDoesNotWait) {
  PageConsole pc;
  EXPECT_EQ(RunProgram(pc.console, nullptr, PrintThenEnd), 0);
  EXPECT_EQ(pc.Row(2), "");
}

}  // namespace
