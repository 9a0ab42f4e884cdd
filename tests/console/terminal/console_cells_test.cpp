#include "console/terminal/console_cells.h"

#include <gtest/gtest.h>

namespace {

TEST(ConsoleCells, APcCellIsItsGlyphAndItsAttributeWithoutBlink) {
  struct Case {
    Cell cell;
    bool colours;
    ConsoleCell shown;
  };
  const Case cases[] = {
      {Cell{'A', 0x0B}, true, ConsoleCell{u'A', 0x0B}},        // light cyan on black
      {Cell{'>', 0x0C}, true, ConsoleCell{u'>', 0x0C}},        // light red
      {Cell{0x82, 0x1E}, true, ConsoleCell{u'\u00e9', 0x1E}},  // yellow on blue
      {Cell{0xB0, 0x70}, true, ConsoleCell{u'\u2591', 0x70}},  // black on grey
      {Cell{0x9E, 0xCF}, true, ConsoleCell{u'\u20a7', 0x4F}},  // blink left out
      {Cell{0, 0x07}, true, ConsoleCell{u' ', 0x07}},          // byte 0 a blank
      {Cell{1, 0x07}, true, ConsoleCell{u'\u263a', 0x07}},     // the PC's glyph of a control code
      {Cell{0x7F, 0x07}, true, ConsoleCell{u'\u2302', 0x07}},
      {Cell{'A', 0x1E}, false, ConsoleCell{u'A', 0x07}},       // no colours: grey on black
  };
  for (const Case& test : cases) {
    const ConsoleCell shown = ConsoleCellOf(test.cell, test.colours);
    EXPECT_EQ(shown.character, test.shown.character) << "byte " << +test.cell.character;
    EXPECT_EQ(shown.attribute, test.shown.attribute) << "attribute " << +test.cell.attribute;
  }
}

TEST(ConsoleCells, TheCursorsSizeShowsTheEditorsMode) {
  EXPECT_EQ(ConsoleCursorSize(CursorShape::Underline), 25);
  EXPECT_EQ(ConsoleCursorSize(CursorShape::Block), 100);
}

TEST(ConsoleCells, AShortWindowShowsTheRowsThatHoldTheCursorAsLowAsTheyCan) {
  struct Case {
    int pageRows;
    int windowRows;
    int cursorRow;
    int firstRow;
  };
  const Case cases[] = {
      {25, 25, 25, 1}, {25, 40, 3, 1},  // all of the page fits
      {25, 20, 25, 6}, {25, 20, 10, 6},  // as low as the page goes
      {25, 20, 3, 3},  {25, 20, 1, 1},  // the cursor's row on top
      {25, 12, 30, 14}, {25, 12, 0, 1}, // a cursor off the page is clamped
      {25, 0, 10, 10},                  // a window of no rows counts as one
  };
  for (const Case& test : cases)
    EXPECT_EQ(FirstPageRowShown(test.pageRows, test.windowRows, test.cursorRow), test.firstRow)
        << test.windowRows << " rows, cursor on " << test.cursorRow;
}

}  // namespace
