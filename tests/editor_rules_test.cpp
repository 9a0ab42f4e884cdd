// The line editor's rules one key at a time: what each key leaves of
// insert mode (seen as the cursor shape the next key is waited for with),
// which characters make a word, and where the cursor stands past a line
// that fills the window's last row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/output/output_stream.h"
#include "tests/console_fixture.h"

namespace {

// Hands out the keys and notes the cursor shape at every wait.
struct ShapeSpy final : KeySource {
  TextPage* page = nullptr;
  std::vector<CursorShape> seen;
  std::vector<Key> keys;
  std::size_t next = 0;
  bool ReadKey(Key& key) override {
    seen.push_back(page->cursorShape);
    if (next >= keys.size()) return false;
    key = keys[next++];
    return true;
  }
  bool KeyWaiting() override { return false; }
  void DiscardTypeAhead() override {}
};

constexpr Key Char(std::uint8_t c) { return Key{c, 0}; }

// After "abc", Home and Ins (insert mode on, cursor at the start), the key
// under test; then the shape shown while the next key is awaited.
CursorShape ShapeAfter(Key key) {
  ShapeSpy spy;
  StringOutput output;
  Console console(ConsoleDevices{spy, output, false, false, nullptr, 25, 80});
  spy.page = &console.page;
  spy.keys = {Char('a'), Char('b'), Char('c'), ExtendedKey(scan::kHome), ExtendedKey(scan::kIns), key, Char(13)};
  std::size_t length = 0;
  console.editor.ReadInputLine(length);
  EXPECT_EQ(spy.seen.size(), spy.keys.size());
  return spy.seen.size() == spy.keys.size() ? spy.seen.back() : CursorShape::Hidden;
}

TEST(LineEditorInsertMode, EachKeyEndsKeepsOrTogglesIt) {
  constexpr CursorShape kOff = CursorShape::Underline;
  constexpr CursorShape kOn = CursorShape::Block;
  const struct {
    const char* name;
    Key key;
    CursorShape after;
  } cases[] = {
      // Cursor moves and erasures end it.
      {"Left", ExtendedKey(scan::kLeft), kOff},
      {"Ctrl-]", Char(29), kOff},
      {"Right", ExtendedKey(scan::kRight), kOff},
      {"Ctrl-\\", Char(28), kOff},
      {"Home", ExtendedKey(scan::kHome), kOff},
      {"Ctrl-K", Char(11), kOff},
      {"End", ExtendedKey(scan::kEnd), kOff},
      {"Ctrl-N", Char(14), kOff},
      {"Ctrl-Left", ExtendedKey(scan::kCtrlLeft), kOff},
      {"Ctrl-B", Char(2), kOff},
      {"Ctrl-Right", ExtendedKey(scan::kCtrlRight), kOff},
      {"Ctrl-F", Char(6), kOff},
      {"Ctrl-End", ExtendedKey(scan::kCtrlEnd), kOff},
      {"Ctrl-E", Char(5), kOff},
      {"Esc", Char(27), kOff},
      {"Ctrl-U", Char(21), kOff},
      {"Ctrl-J", Char(10), kOff},
      // Ins and Ctrl-R toggle it.
      {"Ins", ExtendedKey(scan::kIns), kOff},
      {"Ctrl-R", Char(18), kOff},
      // Everything else keeps it.
      {"a character", Char('x'), kOn},
      {"a control character entered", Char(1), kOn},
      {"Backspace", Char(8), kOn},
      {"Del", ExtendedKey(scan::kDel), kOn},
      {"Tab", Char(9), kOn},
      {"Ctrl-T", Char(20), kOn},
      {"F1", ExtendedKey(scan::kF1), kOn},
      {"Up (a beep)", ExtendedKey(scan::kUp), kOn},
      {"an unknown key", ExtendedKey(scan::kUnknown), kOn},
  };
  for (const auto& c : cases) EXPECT_EQ(ShapeAfter(c.key), c.after) << c.name;
}

std::string Edited(PageConsole& pc, const std::vector<Key>& keys) {
  pc.keys.keys = keys;
  pc.keys.keys.push_back(Char(13));
  std::size_t length = 0;
  const char* line = pc.console.editor.ReadInputLine(length);
  return std::string(line, length);
}

std::vector<Key> Typed(const std::string& text, std::vector<Key> then) {
  std::vector<Key> keys;
  for (unsigned char c : text) keys.push_back(Char(c));
  keys.insert(keys.end(), then.begin(), then.end());
  return keys;
}

// A word is a run of letters and digits, 0 to 9 and both cases; anything
// else separates words.
TEST(LineEditorWords, LettersAndEveryDigitMakeWords) {
  constexpr int kAtTheEnd = -1;
  const struct {
    const char* typed;
    Key move;
    int from;  // the move starts after Home and this many Rights, or at the end
    const char* line;
  } cases[] = {
      {"ab 01", ExtendedKey(scan::kCtrlLeft), kAtTheEnd, "ab X1"},
      {"ab 90", ExtendedKey(scan::kCtrlLeft), kAtTheEnd, "ab X0"},
      {"xy Za", ExtendedKey(scan::kCtrlLeft), kAtTheEnd, "xy Xa"},
      {"mn_zq", ExtendedKey(scan::kCtrlLeft), kAtTheEnd, "mn_Xq"},
      {"0a b", ExtendedKey(scan::kCtrlRight), 0, "0a X"},
      {"9z-b", ExtendedKey(scan::kCtrlRight), 0, "9z-X"},
      // From the middle of the line, on the a of 9a0b: the digits on
      // either side belong to its word, the blanks and the _ do not.
      {"xy 9a0b zz", ExtendedKey(scan::kCtrlLeft), 4, "xy Xa0b zz"},
      {"xy 9a0b zz", ExtendedKey(scan::kCtrlRight), 4, "xy 9a0b Xz"},
      {"xy_9a0b zz", ExtendedKey(scan::kCtrlLeft), 4, "xy_Xa0b zz"},
      {"xy 9a0b_zz", ExtendedKey(scan::kCtrlRight), 4, "xy 9a0b_Xz"},
  };
  for (const auto& c : cases) {
    std::vector<Key> then;
    if (c.from != kAtTheEnd) then.push_back(ExtendedKey(scan::kHome));
    for (int i = 0; i < c.from; ++i) then.push_back(ExtendedKey(scan::kRight));
    then.push_back(c.move);
    then.push_back(Char('X'));
    PageConsole pc;
    EXPECT_EQ(Edited(pc, Typed(c.typed, then)), c.line) << c.typed;
  }
}

// A line ending in the window's last column of its last row: the cursor
// stays on that row, just past its end, and nothing scrolls.
TEST(LineEditorScreen, PastALineThatFillsTheLastWindowRow) {
  PageConsole pc;
  pc.console.writer.WriteText("top");
  pc.console.page.cursorRow = 24;
  pc.console.page.cursorColumn = 1;
  pc.console.writer.WriteText("? ");
  EXPECT_EQ(Edited(pc, Typed(std::string(78, 'w'), {})), std::string(78, 'w'));
  EXPECT_EQ(pc.console.page.cursorRow, 24);
  EXPECT_EQ(pc.console.page.cursorColumn, 81);
  EXPECT_EQ(pc.Row(24), "? " + std::string(78, 'w'));
  EXPECT_EQ(pc.Row(1), "top");
}

// Typed ahead, the characters go in as one batch up to the first key that
// is not yet waiting; a batch that would take the line past 255 is refused
// whole, with one beep, and what was there stays.
TEST(LineEditorTypeAhead, ABatchPastTheLimitIsRefusedWhole) {
  struct Burst final : KeySource {
    std::vector<Key> keys;
    std::size_t next = 0;
    std::size_t waitingFrom = 0;  // the keys from here on arrive together
    bool ReadKey(Key& key) override {
      if (next >= keys.size()) return false;
      key = keys[next++];
      return true;
    }
    bool KeyWaiting() override { return next > waitingFrom && next < keys.size(); }
    void DiscardTypeAhead() override {}
  };
  const struct {
    int typedOneByOne;
    int burst;
    std::size_t length;
  } cases[] = {
      {250, 5, 255},   // fits exactly
      {250, 6, 250},   // one too many: the whole burst goes
      {245, 10, 255},
      {200, 12, 212},
  };
  for (const auto& c : cases) {
    Burst source;
    for (int i = 0; i < c.typedOneByOne; ++i) source.keys.push_back(Char('a'));
    source.waitingFrom = source.keys.size();
    for (int i = 0; i < c.burst; ++i) source.keys.push_back(Char('b'));
    source.keys.push_back(Char(13));
    StringOutput output;
    Console console(ConsoleDevices{source, output, false, false, nullptr, 25, 80});
    std::size_t length = 0;
    const char* line = console.editor.ReadInputLine(length);
    EXPECT_EQ(length, c.length) << c.typedOneByOne << " then " << c.burst;
    EXPECT_EQ(std::string(line, length).find('b') == std::string::npos, c.length == 250u) << c.typedOneByOne;
    EXPECT_EQ(console.page.bellCount, c.length == static_cast<std::size_t>(c.typedOneByOne) + c.burst ? 0u : 1u)
        << c.typedOneByOne << " then " << c.burst;
  }
}

}  // namespace
