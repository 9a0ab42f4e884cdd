// A terminal without colours whose entry pads its strings: the presenter
// sends no colour and no padding, and still places every character; and a
// capability expanded into the room it is given.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "console/output/output_stream.h"
#include "console/output/text_page.h"
#include "console/terminal/terminal_presenter.h"
#include "console/terminal/terminal_terminfo.h"

namespace {

TEST(PresenterOnVt100, NoColoursAndNoPadding) {
  TextPage page(24, 80);  // the page a 24-row terminal gives
  const char title[] = ">>> TARVOLIN <<<";
  for (int i = 0; title[i] != '\0'; ++i) page.At(1, 21 + i) = Cell{static_cast<std::uint8_t>(title[i]), 0x0C};
  page.At(24, 1) = Cell{'?', 0x0B};
  page.cursorRow = 24;
  page.cursorColumn = 2;
  page.cursorShape = CursorShape::Underline;
  StringOutput sink;
  TerminalTarget target;
  target.sink = &sink;
  target.name = "vt100";
  target.rows = 24;
  target.columns = 80;
  TerminalPresenter presenter(page, target);
  ASSERT_TRUE(presenter.UsesTerminfoForTests()) << "the vt100 entry is missing from the terminfo database";
  presenter.Present();
  const std::string& sent = sink.text;
  // vt100's cup, el and others end in $<n> padding, a delay for the
  // terminal: never bytes to send.
  EXPECT_EQ(sent.find("$<"), std::string::npos);
  // No colour: every attribute change (SGR, ESC [ ... m) uses only the
  // parameters vt100 has: normal, bold, blink, reverse.
  for (std::size_t at = sent.find("\033["); at != std::string::npos; at = sent.find("\033[", at + 1)) {
    std::size_t end = at + 2;
    while (end < sent.size() && (std::isdigit(static_cast<unsigned char>(sent[end])) || sent[end] == ';')) ++end;
    if (end == sent.size() || sent[end] != 'm') continue;
    std::string parameters = sent.substr(at + 2, end - at - 2) + ";";
    for (std::size_t from = 0, semicolon; (semicolon = parameters.find(';', from)) != std::string::npos;
         from = semicolon + 1) {
      const std::string parameter = parameters.substr(from, semicolon - from);
      EXPECT_TRUE(parameter == "" || parameter == "0" || parameter == "1" || parameter == "5" || parameter == "7")
          << "attribute parameter " << parameter << " on a terminal without colours";
    }
  }
  EXPECT_NE(sent.find(">>> TARVOLIN <<<"), std::string::npos);
  EXPECT_NE(sent.find("\033[1m>>> TARVOLIN <<<"), std::string::npos) << "light red shown bright";
  EXPECT_NE(sent.find("\033[24;1H"), std::string::npos) << "row 24 reached by vt100's cup";
}

// A capability expands with its parameters into the room given, ending in
// a NUL; one that does not fit gives nothing at all, never a cut sequence.
TEST(TerminfoExpansion, FillsItsRoomExactlyOrGivesNothing) {
  struct Case {
    std::size_t capacity;
    const char* expected;
  };
  const char cup[] = "\033[%i%p1%d;%p2%dH$<5>";  // padding is never sent
  const Case cases[] = {
      {32, "\033[10;20H"},
      {9, "\033[10;20H"},  // eight chars and the NUL
      {8, ""},
      {1, ""},
  };
  for (const Case& test : cases) {
    char out[32];
    std::memset(out, 'x', sizeof out);
    const std::size_t length = ExpandCapability(cup, 9, 19, out, test.capacity);
    EXPECT_EQ(length, std::strlen(test.expected)) << "room " << test.capacity;
    if (length > 0) {
      EXPECT_EQ(std::string(out), test.expected) << "room " << test.capacity;
    }
  }
}

}  // namespace
