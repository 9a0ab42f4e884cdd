#include "console/output/console_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/console_fixture.h"

namespace {

TEST(ConsoleWriterPage, FullRowThenLineEndTakesOneRow) {
  PageConsole pc;
  ConsoleWriter& w = pc.console.writer;
  w.WriteText(std::string(80, 'x').c_str());
  EXPECT_EQ(pc.console.page.cursorColumn, 81);  // full, wrap deferred
  EXPECT_EQ(pc.console.page.cursorRow, 1);
  EXPECT_EQ(w.CurrentColumn(), 80);
  w.LineEnd();
  EXPECT_EQ(pc.console.page.cursorRow, 2);
  EXPECT_EQ(pc.console.page.cursorColumn, 1);
}

TEST(ConsoleWriterPage, LineOfWPlusOneTakesTwoRows) {
  PageConsole pc;
  pc.console.writer.WriteText((std::string(80, 'a') + "b").c_str());
  pc.console.writer.LineEnd();
  EXPECT_EQ(pc.Row(1), std::string(80, 'a'));
  EXPECT_EQ(pc.Row(2), "b");
  EXPECT_EQ(pc.console.page.cursorRow, 3);
}

TEST(ConsoleWriterPage, LineEndOnLastWindowRowScrollsAndKeepsKeyLine) {
  PageConsole pc;
  Console& c = pc.console;
  c.screen.ClearScreen();
  c.screen.SetKeyLine(true);
  c.screen.SetColours(14, 1, 0);
  for (int row = 1; row <= 24; ++row) {
    c.writer.WriteText(("row " + std::to_string(row)).c_str());
    if (row < 24) c.writer.LineEnd();
  }
  EXPECT_EQ(c.page.cursorRow, 24);
  c.writer.LineEnd();
  EXPECT_EQ(pc.Row(1), "row 2");
  EXPECT_EQ(pc.Row(23), "row 24");
  EXPECT_EQ(pc.Row(24), "");
  EXPECT_EQ(c.page.cursorRow, 24);
  EXPECT_EQ(c.page.cursorColumn, 1);
  // The scrolled-in row takes the current attribute; the key line stays.
  EXPECT_EQ(c.page.At(24, 1).attribute, 0x1E);
  EXPECT_EQ(c.page.At(23, 1).attribute, 0x1E);
  EXPECT_EQ(pc.Row(25).substr(0, 9), "1       2");
  EXPECT_EQ(c.page.At(25, 1).attribute, 0x07);
}

TEST(ConsoleWriterPage, WritingOnKeyRowThenLineEndScrollsWindow) {
  PageConsole pc;
  Console& c = pc.console;
  c.page.cursorRow = 25;
  c.writer.LineEnd();
  EXPECT_EQ(c.page.cursorRow, 24);
}

TEST(ConsoleWriterPage, StoredCellsCarryTheTextAttribute) {
  PageConsole pc;
  pc.console.screen.SetColours(27, 9, 0);  // blinking light cyan on blue
  pc.console.writer.WriteText("A");
  EXPECT_EQ(pc.console.page.At(1, 1).attribute, 0x80 | 0x10 | 0x0B);
}

TEST(ConsoleWriterRedirected, CrAndLfBecomeCrLfAndNothingWraps) {
  StreamConsole sc("");
  ConsoleWriter& w = sc.console.writer;
  const std::string longLine(100, 'z');
  w.WriteText(longLine.c_str());
  EXPECT_EQ(w.CurrentColumn(), 100);
  w.WriteChar('\n');
  w.WriteText("ab");
  w.LineEnd();
  EXPECT_EQ(sc.output.text, longLine + "\r\nab\r\n");
  EXPECT_EQ(w.CurrentColumn(), 0);
  // The screen shows none of it.
  EXPECT_EQ(sc.console.page.At(1, 1).character, ' ');
}

TEST(ConsoleWriter, WholeTextAsCharacterByCharacter) {
  // A text goes out in runs between its line ends; bytes, column and page
  // must be those of writing it one character at a time.
  const std::string texts[] = {"", "abc", "ab\r\ncd", "\n\n", "x\ry\n", "tail\r", std::string(170, 'q') + "\nend",
                               // Line ends on each side of the eight-byte words the scan reads.
                               std::string(7, 'a') + "\r" + std::string(8, 'b') + "\n" + std::string(7, 'c') + "\r\n",
                               std::string(8, 'a') + "\n" + std::string(15, 'b') + "\r",
                               std::string(16, 'a') + "\r\n\r\n" + std::string(9, 'z'),
                               // Bytes that differ from CR or LF in the high bit only, and other controls.
                               "\x8d\x8a\x0b\x0c\x0e\x09\x8d\x8a\x8d\x8a\x0d\x8a\x8d"};
  for (const std::string& text : texts) {
    for (const std::string& before : {std::string(), std::string("12345")}) {
      StreamConsole whole(""), single("");
      PageConsole wholePage, singlePage;
      for (ConsoleWriter* w : {&whole.console.writer, &single.console.writer, &wholePage.console.writer,
                               &singlePage.console.writer})
        w->WriteText(before.c_str());
      whole.console.writer.WriteText(text.data(), text.size());
      wholePage.console.writer.WriteText(text.data(), text.size());
      for (char c : text) {
        single.console.writer.WriteChar(c);
        singlePage.console.writer.WriteChar(c);
      }
      EXPECT_EQ(whole.output.text, single.output.text) << '"' << text << '"';
      EXPECT_EQ(whole.console.writer.CurrentColumn(), single.console.writer.CurrentColumn()) << '"' << text << '"';
      for (int row = 1; row <= 25; ++row) EXPECT_EQ(wholePage.Row(row), singlePage.Row(row)) << '"' << text << '"';
      EXPECT_EQ(wholePage.console.writer.CurrentColumn(), singlePage.console.writer.CurrentColumn());
      EXPECT_EQ(wholePage.console.page.cursorRow, singlePage.console.page.cursorRow);
    }
  }
  // The model itself: CR and LF each one CR LF.
  StreamConsole sc("");
  sc.console.writer.WriteText("ab\r\ncd\r");
  EXPECT_EQ(sc.output.text, "ab\r\n\r\ncd\r\n");
}

TEST(ConsoleWriterRedirected, EndingTextsKeepTheirOwnLineEnds) {
  StreamConsole sc("");
  sc.console.writer.WriteMessage("\r\nOverflow\r\n");
  EXPECT_EQ(sc.output.text, "\r\nOverflow\r\n");
  // A lone LF or CR is a line end of its own, and the characters beside it stay.
  StreamConsole lone("");
  lone.console.writer.WriteMessage("a\nb\rc");
  EXPECT_EQ(lone.output.text, "a\r\nb\r\nc");
  PageConsole pc;
  pc.console.writer.WriteText("x");
  pc.console.writer.WriteMessage("\r\nHit\r\n");
  EXPECT_EQ(pc.Row(1), "x");
  EXPECT_EQ(pc.Row(2), "Hit");
  EXPECT_EQ(pc.console.page.cursorRow, 3);
}

}  // namespace
