// Rules of the presenter that hang on what the terminal can do: the last
// cell of a terminal with automatic margins and no xenl, bold for the
// bright colours where there are only eight, and the glyphs of a terminal
// that is not UTF-8.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/output/output_stream.h"
#include "console/output/text_page.h"
#include "console/terminal/terminal_presenter.h"

namespace {

// A terminal with automatic margins and no xenl scrolls as soon as its
// last cell is written: the presenter leaves that one cell out there, and
// only there.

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

std::string Visible(const std::string& bytes) {
  std::string text;
  for (unsigned char byte : bytes) {
    if (byte == 27) {
      text += "\\E";
    } else if (byte >= 0x20 && byte < 0x7F) {
      text += static_cast<char>(byte);
    } else {
      char one[8];
      std::snprintf(one, sizeof one, "<%02X>", byte);
      text += one;
    }
  }
  return text;
}

// What the terminal is sent for one changed cell at the top left, after a
// first present of a blank page.
std::string OneCell(const char* terminal, Cell cell, bool utf8 = true) {
  TextPage page(25, 80);
  StringOutput sink;
  TerminalTarget target;
  target.name = terminal;
  target.sink = &sink;
  target.rows = 25;
  target.columns = 80;
  target.utf8 = utf8;
  TerminalPresenter presenter(page, target);
  EXPECT_TRUE(presenter.UsesTerminfo()) << terminal;
  presenter.Present();
  page.At(1, 1) = cell;
  sink.text.clear();
  presenter.Present();
  return Visible(sink.text);
}

// Eight colours: the bright foregrounds 8 to 15 are their dark ones in
// bold. Sixteen: their own colours, no bold.
TEST(PresenterColours, BrightForegroundsAreBoldWhereThereAreOnlyEight) {
  const struct {
    const char* terminal;
    std::uint8_t attribute;
    const char* expected;
  } cases[] = {
      {"ansi", 0x01, "\\E[1;1H\\E[0;10m\\E[34m\\E[40mx"},
      {"ansi", 0x08, "\\E[1;1H\\E[0;10m\\E[1m\\E[30m\\E[40mx"},  // dark grey: bold black
      {"ansi", 0x0C, "\\E[1;1H\\E[0;10m\\E[1m\\E[31m\\E[40mx"},  // light red
      {"ansi", 0x0F, "\\E[1;1H\\E[0;10m\\E[1m\\E[37m\\E[40mx"},
      {"xterm-256color", 0x08, "\\E[1;1H\\E(B\\E[m\\E[90m\\E[40mx"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OneCell(c.terminal, Cell{'x', c.attribute}), c.expected) << c.terminal << " " << int(c.attribute);
}

// Without UTF-8 a glyph of Latin-1 goes as its byte, the no-break space
// (PC 0xFF) included; any other glyph is a question mark.
TEST(PresenterCharacters, LatinOneGlyphsAsTheirBytes) {
  const struct {
    std::uint8_t character;
    const char* shown;
  } cases[] = {
      {0xFF, "<A0>"},  // U+00A0, the lowest of Latin-1's upper half
      {0x98, "<FF>"},  // U+00FF, the highest
      {0x9B, "<A2>"},  // the cent sign
      {0xB0, "?"},     // a shade: not in Latin-1
      {0x7F, "?"},     // the house
  };
  for (const auto& c : cases) {
    const std::string sent = OneCell("xterm-256color", Cell{c.character, 0x07}, /*utf8=*/false);
    const std::string expected = std::string("\\E[1;1H") + c.shown;  // the page's own attribute: no SGR
    EXPECT_EQ(sent, expected) << int(c.character);
  }
}

}  // namespace
