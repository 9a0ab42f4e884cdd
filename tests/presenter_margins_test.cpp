// A terminal with automatic margins and no xenl scrolls as soon as its
// last cell is written: the presenter leaves that one cell out there, and
// only there.
#include <gtest/gtest.h>

#include <string>

#include "console/output/output_stream.h"
#include "console/output/text_page.h"
#include "console/terminal/terminal_presenter.h"

namespace {

// How often each glyph reached the terminal, from a page whose every cell
// holds its own letter (the last cell 'Z', every other one 'a').
struct Written {
  int others = 0;
  int last = 0;
};

Written PresentFullPage(const char* terminal, int terminalRows, int terminalColumns) {
  TextPage page(25, 80);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) page.At(row, column) = Cell{'a', 0x07};
  page.At(25, 80) = Cell{'Z', 0x07};
  StringOutput sink;
  TerminalTarget target;
  target.name = terminal;
  target.sink = &sink;
  target.rows = terminalRows;
  target.columns = terminalColumns;
  TerminalPresenter presenter(page, target);
  EXPECT_TRUE(presenter.UsesTerminfo()) << "the " << terminal << " entry is missing from the terminfo database";
  presenter.Present();
  Written written;
  for (char c : sink.text) {
    written.others += c == 'a' ? 1 : 0;
    written.last += c == 'Z' ? 1 : 0;
  }
  return written;
}

TEST(PresenterMargins, TheLastCellOfAnAutomaticMarginTerminalStaysOut) {
  const struct {
    const char* terminal;
    int rows;
    int columns;
    int lastWritten;
    const char* why;
  } cases[] = {
      {"ansi", 25, 80, 0, "am without xenl: writing the last cell would scroll"},
      {"cons25", 25, 80, 0, "am without xenl"},
      {"xterm-256color", 25, 80, 1, "xenl: the wrap waits for the next character"},
      {"vt52", 25, 80, 1, "no automatic margins"},
      {"ansi", 26, 80, 1, "the page's last cell is not the terminal's"},
      {"ansi", 25, 81, 1, "the page's last cell is not the terminal's"},
  };
  for (const auto& c : cases) {
    const Written written = PresentFullPage(c.terminal, c.rows, c.columns);
    EXPECT_EQ(written.last, c.lastWritten) << c.terminal << " " << c.rows << "x" << c.columns << ": " << c.why;
    EXPECT_EQ(written.others, 25 * 80 - 1) << c.terminal << " " << c.rows << "x" << c.columns;
  }
}

}  // namespace
