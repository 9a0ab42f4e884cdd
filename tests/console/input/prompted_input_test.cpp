/*
 * Runs PromptedInput against a whole console, fed either by a redirected byte stream or by
 * scripted keys, and checks the variables filled, the bytes sent out and the rows on the page. In
 * each test the prompt goes out through the console's writer and the answer comes back through its
 * editor; an answer that doesn't fit the variables is turned down with a message and asked for
 * again. The later tests swap in devices that count or hold back calls, which makes the order of
 * sending, presenting and reading visible.
 */
#include "console/console.h"
#include "console/input/prompted_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "console/base/errors.h"
#include "tests/console_fixture.h"

namespace {

// Three answers fail in three ways before 5 is taken: 12abc brings only the redo message, 1e39,
// beyond single precision's limit of about 3.4e38, puts Overflow before it, and 5.5% puts Type
// mismatch there. A rejected line is followed by two line ends, an accepted one by a single line
// end.
TEST(PromptedInputStreams, RejectedLineIsAskedAgain) {
  StreamConsole sc("12abc\n1e39\n5.5%\n5\n");
  Real gas = 3;
  PromptedInput(sc.console.writer, sc.console.editor, "Desired gas number", {gas});
  EXPECT_EQ(gas, 5);
  EXPECT_EQ(sc.output.text,
            "Desired gas number? 12abc\r\n\r\nRedo from start\r\n"
            "Desired gas number? 1e39\r\n\r\nOverflow\r\nRedo from start\r\n"
            "Desired gas number? 5.5%\r\n\r\nType mismatch\r\nRedo from start\r\n"
            "Desired gas number? 5\r\n");
}

TEST(PromptedInputStreams, EmptyPromptShowsOnlyTheQuestionMark) {
  StreamConsole sc("0,1,.1\n");
  Real start = 9, stop = 9, step = 9;
  PromptedInput(sc.console.writer, sc.console.editor, "", {start, stop, step});
  EXPECT_EQ(sc.output.text, "? 0,1,.1\r\n");
  EXPECT_EQ(start, 0);
  EXPECT_EQ(stop, 1);
  // The comparison needs the single-precision constant, since 0.1f and the double 0.1 are
  // different values.
  EXPECT_EQ(step, 0.1f);
}

// The 7 alone would suit volume, yet it stays 1 because abc fails for pressure. The script holds
// no second line, so asking again meets the end of input, and the RaisedError from that ends the
// call.
TEST(PromptedInputStreams, ARejectedLineStoresNothing) {
  StreamConsole sc("7,abc\n");
  Real volume = 1, pressure = 2;
  EXPECT_THROW(PromptedInput(sc.console.writer, sc.console.editor, "Volume (liters), Pressure (psig)", {volume, pressure}), RaisedError);
  EXPECT_EQ(volume, 1);
  EXPECT_EQ(pressure, 2);
}

// Blanks around the answer are dropped while the one inside it stays.
TEST(PromptedInputStreams, TextItemKeepsCase) {
  StreamConsole sc("  r un  \n");
  Text answer;
  PromptedInput(sc.console.writer, sc.console.editor, "new (G)as, (C)ondition, (T)emperature, (R)un, or (E)nd", {answer});
  EXPECT_EQ(std::string(answer.data(), answer.size()), "r un");
}

TEST(PromptedInputPage, RowsAfterARejectedLine) {
  PageConsole pc;
  pc.keys.Type("12abc\r5\r");
  Real gas = 0;
  PromptedInput(pc.console.writer, pc.console.editor, "Desired gas number", {gas});
  EXPECT_EQ(pc.Row(1), "Desired gas number? 12abc");
  EXPECT_EQ(pc.Row(2), "");
  EXPECT_EQ(pc.Row(3), "Redo from start");
  EXPECT_EQ(pc.Row(4), "Desired gas number? 5");
  // Enter by itself leaves the cursor on the line typed; after an accepted answer the prompt code
  // has moved it to the start of the next row.
  EXPECT_EQ(pc.console.page.cursorRow, 5);
  EXPECT_EQ(pc.console.page.cursorColumn, 1);
}

TEST(PromptedInputPage, RowsAfterAnOverflow) {
  PageConsole pc;
  pc.keys.Type("1e39\r70\r");
  Real temperature = 0;
  PromptedInput(pc.console.writer, pc.console.editor, "Temperature (deg f)", {temperature});
  EXPECT_EQ(pc.Row(1), "Temperature (deg f)? 1e39");
  EXPECT_EQ(pc.Row(2), "");
  EXPECT_EQ(pc.Row(3), "Overflow");
  EXPECT_EQ(pc.Row(4), "Redo from start");
  EXPECT_EQ(pc.Row(5), "Temperature (deg f)? 70");
  EXPECT_EQ(temperature, 70);
}

TEST(PromptedInputPage, KeyboardWithOutputRedirected) {
  // The typed line is echoed on the screen; standard output receives the
  // prompt and the accepted line.
  ScriptedKeys keys;
  keys.Type("42\r");
  StringOutput output;
  Console console(ConsoleDevices{keys, output, false, true, nullptr, 25, 80});
  Real value = 0;
  PromptedInput(console.writer, console.editor, "Select the desired case", {value});
  EXPECT_EQ(value, 42);
  EXPECT_EQ(output.text, "Select the desired case? 42\r\n");
  // The echo starts in column 1 because the prompt went to standard output and took no room on the
  // page.
  EXPECT_EQ(PageRowText(console.page, 1), "42");
}

class CountingPresenter final : public Presenter {
 public:
  void Present() override { ++presents; }
  void Tick() override { ++ticks; }
  int presents = 0;
  int ticks = 0;
};

// The presenter comes to exist after the console; the writer (long output)
// and the editor (typed-ahead keys) must both reach the one set there.
// Holds what is written until it is flushed, as a file's buffer does.
class HeldOutput final : public OutputStream {
 public:
  // Bytes written stay in held and reach sent only on a flush, so sent tells whether a flush
  // really happened.
  void Write(const char* bytes, std::size_t count) override { held.append(bytes, count); }
  void Flush() override {
    sent += held;
    held.clear();
  }
  std::string held;
  std::string sent;
};

// One line a read; notes at each read what had been sent and how often
// the page had been presented by then.
class LineAtATimeInput final : public ByteInput {
 public:
  // The output and presenter are kept by reference and must outlive this input.
  LineAtATimeInput(std::vector<std::string> lines, const HeldOutput& output, const CountingPresenter& shown)
      : lines_(std::move(lines)), output_(output), shown_(shown) {}
  // The notes are taken before the check for remaining lines, so a read that finds the end of
  // input, answered with 0, is recorded too. Each call moves on to the next line, so a line has to
  // fit in capacity.
  std::size_t Read(char* buffer, std::size_t capacity) override {
    sentAtRead.push_back(output_.sent);
    presentsAtRead.push_back(shown_.presents);
    if (next_ == lines_.size()) return 0;
    const std::string& line = lines_[next_++];
    const std::size_t count = std::min(capacity, line.size());
    line.copy(buffer, count);
    return count;
  }
  std::vector<std::string> sentAtRead;
  std::vector<int> presentsAtRead;

 private:
  std::vector<std::string> lines_;
  std::size_t next_ = 0;
  const HeldOutput& output_;
  const CountingPresenter& shown_;
};

TEST(PromptedInputStreams, EachPromptIsSentAndPresentedBeforeItsAnswerIsRead) {
  HeldOutput output;
  CountingPresenter shown;
  LineAtATimeInput input({"7\n", "70\n"}, output, shown);
  RedirectedKeys keys(input);
  Console console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80});
  console.presenter = &shown;  // set after the console, as at a terminal
  Real gas = 0, temperature = 0;
  PromptedInput(console.writer, console.editor, "Desired gas number", {gas});
  PromptedInput(console.writer, console.editor, "Temperature (deg. f)", {temperature});
  EXPECT_EQ(gas, 7);
  EXPECT_EQ(temperature, 70);
  // Exactly two reads, one per answer, make index 0 and 1 below stand for the first and second
  // prompt.
  ASSERT_EQ(input.sentAtRead.size(), 2u);
  EXPECT_EQ(input.sentAtRead[0], "Desired gas number? ");
  EXPECT_EQ(input.sentAtRead[1], "Desired gas number? 7\r\nTemperature (deg. f)? ");
  EXPECT_EQ(input.presentsAtRead[0], 1);
  EXPECT_EQ(input.presentsAtRead[1], 2);
}

TEST(PromptedInputPage, APresenterSetAfterTheConsoleIsReachedByWriterAndEditor) {
  PageConsole pc;
  CountingPresenter shown;
  pc.console.presenter = &shown;
  const std::string longOutput(600, 'x');
  pc.console.writer.WriteText(longOutput.c_str());
  // The count so far belongs to the long output alone; only ticks beyond it show that the prompted
  // input reached the presenter as well.
  const int writerTicks = shown.ticks;
  EXPECT_GT(writerTicks, 0);

  pc.keys.typeAhead = true;
  pc.keys.Type("5\r");
  Real gas = 0;
  PromptedInput(pc.console.writer, pc.console.editor, "Desired gas number", {gas});
  EXPECT_EQ(gas, 5);
  EXPECT_GT(shown.ticks, writerTicks);

  // With no presenter set, the same output and input must still work, and the old one's count must
  // stand still.
  pc.console.presenter = nullptr;
  const int ticksBefore = shown.ticks;
  pc.console.writer.WriteText(longOutput.c_str());
  pc.keys.Type("6\r");
  PromptedInput(pc.console.writer, pc.console.editor, "Desired gas number", {gas});
  EXPECT_EQ(gas, 6);
  EXPECT_EQ(shown.ticks, ticksBefore) << "taken away, it is no longer reached";
}

}  // namespace
