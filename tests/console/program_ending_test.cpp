/*
 * Checks how a program's end, thrown as an exception, becomes an exit status and the text the user
 * sees. Some tests work on the pieces directly: CaughtEnding turns the exception in flight into a
 * ProgramEnding, and ErrorReportLine formats one into a caller's buffer. The others pass a small
 * program body to RunProgram and check the status it returns together with what was shown. They do
 * so on a StreamConsole, where the exact output bytes count, and on a PageConsole, where rows,
 * cursor and keys read count.
 */
#include "console/program_ending.h"
#include "console/console.h"
#include "console/input/prompted_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

#include "console/base/errors.h"
#include "console/terminal/terminal_presenter.h"
#include "tests/console_fixture.h"

namespace {

// Each room's fault is the ending it stands for: its number, its status
// and, for a failed stream, which stream and what the line on standard
// error says.
TEST(ProgramEndings, EachFaultOfTheRoomsIsItsEnding) {
  struct Case {
    const char* name;
    std::function<void()> raise;
    std::uint16_t errorNumber;
    std::uint8_t exitStatus;
    StreamFailure failure;
    const char* failureText;
    int failureErrno;
  };
  // The error number alone does not tell the endings apart: it is 0 for the normal end and for
  // every failed stream, which differ in exit status and failure kind. The break key has a number
  // of its own but still exits with 0.
  const Case cases[] = {
      {"the normal end", [] { EndProgram(); }, 0, 0, StreamFailure::None, nullptr, 0},
      {"an error", [] { RaiseError(kErrorDivisionByZero, CodeLocation{0x3C71, 0x0034}); }, 11, 255,
       StreamFailure::None, nullptr, 0},
      {"the break key", [] { throw BreakKey{}; }, kBreakEnding, 0, StreamFailure::None, nullptr, 0},
      {"a failed write", [] { throw OutputFailed{ENOSPC}; }, 0, 255, StreamFailure::Output,
       "cannot write standard output", ENOSPC},
      {"a failed read", [] { throw InputFailed{EISDIR}; }, 0, 255, StreamFailure::Input, "cannot read standard input",
       EISDIR},
      {"the terminal on standard output", [] { throw ScreenFailed{EIO, true}; }, 0, 255, StreamFailure::Screen,
       "cannot write standard output", EIO},
      {"another terminal", [] { throw ScreenFailed{EIO, false}; }, 0, 255, StreamFailure::Screen,
       "cannot write the terminal", EIO},
  };
  for (const Case& c : cases) {
    ProgramEnding ending;
    try {
      c.raise();
      ADD_FAILURE() << c.name << ": nothing raised";
    } catch (...) {
      // CaughtEnding takes no argument and works on the exception being handled, so it has to be
      // called inside the catch block.
      ending = CaughtEnding();
    }
    EXPECT_EQ(ending.errorNumber, c.errorNumber) << c.name;
    EXPECT_EQ(ending.exitStatus, c.exitStatus) << c.name;
    EXPECT_EQ(ending.failure, c.failure) << c.name;
    EXPECT_EQ(ending.failureErrno, c.failureErrno) << c.name;
    if (c.failureText == nullptr) {
      EXPECT_EQ(ending.failureText, nullptr) << c.name;
    } else {
      EXPECT_STREQ(ending.failureText, c.failureText) << c.name;
    }
  }
  ProgramEnding error;
  try {
    RaiseError(kErrorOverflow, CodeLocation{0x1234, 0x5678});
  } catch (...) {
    error = CaughtEnding();
  }
  EXPECT_EQ(error.where.segment, 0x1234);
  EXPECT_EQ(error.where.offset, 0x5678);
  // What is no ending goes on as it came.
  EXPECT_THROW(
      {
        try {
          throw std::runtime_error("not an ending");
        } catch (...) {
          // An exception of another type must leave CaughtEnding with its type intact, which the
          // outer EXPECT_THROW sees.
          CaughtEnding();
        }
      },
      std::runtime_error);
}

void PrintThenDivideByZero(Console& console) {
  console.printer.PrintString("done", ItemEnd::EndLine);
  // Volatile makes the zero a run-time read, so the compiler cannot work out the division
  // beforehand.
  volatile Real zero = 0;
  StoreReal(Load(1) / Load(zero));
}

void PrintThenEnd(Console& console) {
  console.printer.PrintString("done", ItemEnd::EndLine);
  EndProgram();
}

// The value read is dropped: the callers feed input that ends or breaks before an answer is
// complete, and look only at how the asking ends.
void AskOnce(Console& console) {
  Real value = 0;
  PromptedInput(console.writer, console.editor, "Temperature (deg f)", {value});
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
  // The first line end closes "done", the second leaves an empty line before the report. The
  // address depends on where the fault is raised, so only its shape is checked.
  ASSERT_TRUE(out.starts_with("done\r\n\r\nDivision by zero in module MERU     at address ")) << out;
  // Nine characters for the address, four digits on each side of a colon, and two for the line
  // end.
  EXPECT_EQ(out.size(), std::string("done\r\n\r\nDivision by zero in module MERU     at address ").size() + 9 + 2);
  EXPECT_TRUE(out.ends_with("\r\n"));
  // Counting back from the end, CR LF takes two bytes and the offset four, so the colon is the
  // seventh from last.
  EXPECT_EQ(out[out.size() - 7], ':');
}

TEST(ProgramEndings, EndOfInputIsUnprintableError) {
  // No line end follows "12", so the input runs out in the middle of the answer. The single line
  // end before the report closes the prompt's row here, so no empty line appears.
  StreamConsole sc("12");
  EXPECT_EQ(RunProgram(sc.console, nullptr, AskOnce), 255);
  EXPECT_TRUE(sc.output.text.starts_with("Temperature (deg f)? \r\nUnprintable error in module MERU     at address "))
      << sc.output.text;
}

TEST(ProgramEndings, BreakByteEndsWithZero) {
  // The literal is split because a hex escape takes every hex digit after it: "\x035" would be the
  // one character '5' and the break byte would be lost.
  StreamConsole sc("12\x03" "5\n");
  EXPECT_EQ(RunProgram(sc.console, nullptr, AskOnce), 0);
  EXPECT_EQ(sc.output.text, "Temperature (deg f)? *Break*");
}

TEST(ProgramEndings, No87ValueComesFirstWithoutLeadingBlanks) {
  // Only leading blanks are dropped, and a value with nothing left prints not even a line end. A
  // line feed is no blank: "\n" is kept and gets its own CR LF after it.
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

// Each error number's report shows its own message; a number without one
// shows "Unprintable error".
TEST(ProgramEndings, ReportLineOfEachErrorNumber) {
  const struct {
    int errorNumber;
    const char* message;
  } cases[] = {
      {kErrorSyntax, "Syntax error"},
      {kErrorOutOfData, "Out of DATA"},
      {kErrorIllegalFunctionCall, "Illegal function call"},
      {kErrorOverflow, "Overflow"},
      {kErrorDivisionByZero, "Division by zero"},
      {kErrorTypeMismatch, "Type mismatch"},
      {kErrorInputPastEnd, "Unprintable error"},
      {1, "Unprintable error"},
      {255, "Unprintable error"},
  };
  for (const auto& c : cases) {
    // The offset 0x00AB shows that the address is padded to four digits and written in capitals.
    const ProgramEnding ending{static_cast<std::uint16_t>(c.errorNumber), 255, CodeLocation{0x1234, 0x00AB}};
    char line[kErrorReportLineSize];
    const std::size_t length = ErrorReportLine(ending, line, sizeof line);
    EXPECT_EQ(std::string(line, length), std::string(c.message) + " in module MERU     at address 1234:00AB")
        << c.errorNumber;
  }
}

// The report line in a smaller room is cut to it, NUL included, and its
// length is what was written.
TEST(ProgramEndings, ReportLineCutToItsRoom) {
  const ProgramEnding ending{kErrorOverflow, 255, CodeLocation{0x1234, 0x5678}};
  const std::string whole = "Overflow in module MERU     at address 1234:5678";
  // The whole line has 48 characters, so rooms of 49, 48, 47 and 1 give lengths of 48, 47, 46 and
  // 0.
  for (const std::size_t capacity : {whole.size() + 1, whole.size(), whole.size() - 1, std::size_t{1}}) {
    char line[kErrorReportLineSize];
    const std::size_t length = ErrorReportLine(ending, line, capacity);
    EXPECT_EQ(length, std::min(whole.size(), capacity - 1)) << capacity;
    EXPECT_EQ(std::string(line), whole.substr(0, length)) << capacity;
  }
  // A room of 0 stands apart from the loop, where capacity - 1 would wrap around. It cannot hold
  // even the NUL, so the byte must stay untouched.
  char untouched = '*';
  EXPECT_EQ(ErrorReportLine(ending, &untouched, 0), 0u);
  EXPECT_EQ(untouched, '*');
}

TEST(ProgramEndingsAtTheConsole, FaultThenClosingPromptWaitsForAKey) {
  PageConsole pc;
  // The key is queued before the run because the closing prompt waits for one.
  pc.keys.Type("k");
  EXPECT_EQ(RunProgram(pc.console, nullptr, PrintThenDivideByZero), 255);
  EXPECT_EQ(pc.Row(1), "done");
  EXPECT_EQ(pc.Row(2), "");
  EXPECT_TRUE(pc.Row(3).starts_with("Division by zero in module MERU     at address ")) << pc.Row(3);
  EXPECT_EQ(pc.Row(4), "");
  EXPECT_EQ(pc.Row(5), "Hit any key to return to system");
  EXPECT_EQ(pc.keys.next, 1u);  // the key was read
  EXPECT_GE(pc.keys.discards, 2);
  // The closing prompt ends its own row 5, which leaves the cursor on row 6.
  EXPECT_EQ(pc.console.page.cursorRow, 6);
}

TEST(ProgramEndingsAtTheConsole, BreakStandsRightAfterTheTypedText) {
  PageConsole pc;
  // The "k" answers the closing prompt, which a break brings up too although its status is 0.
  // Unlike on streams, the typed digits are echoed, and no empty row comes before the prompt.
  pc.keys.Type("123\x03" "k");
  EXPECT_EQ(RunProgram(pc.console, nullptr, AskOnce), 0);
  EXPECT_EQ(pc.Row(1), "Temperature (deg f)? 123*Break*");
  EXPECT_EQ(pc.Row(2), "Hit any key to return to system");
}

TEST(ProgramEndingsAtTheConsole, No87ValueOnTheFirstRow) {
  PageConsole pc;
  EXPECT_EQ(RunProgram(pc.console, "  coprocessor ignored", PrintThenEnd), 0);
  EXPECT_EQ(pc.Row(1), "coprocessor ignored");
  EXPECT_EQ(pc.Row(2), "done");
}

TEST(ProgramEndingsAtTheConsole, NormalEndDoesNotWait) {
  PageConsole pc;
  EXPECT_EQ(RunProgram(pc.console, nullptr, PrintThenEnd), 0);
  // No key was queued; an empty row under "done" shows that the closing prompt was not printed.
  EXPECT_EQ(pc.Row(2), "");
}

}  // namespace
