#include "console/input/line_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/base/errors.h"
#include "console/base/messages.h"
#include "console/console.h"
#include "console/output/output_stream.h"
#include "tests/console_fixture.h"

namespace {

// A key script: characters, control codes and extended keys in order.
struct Keys {
  std::vector<Key> keys;
  Keys& T(const std::string& text) {
    for (unsigned char c : text) keys.push_back(Key{c, 0});
    return *this;
  }
  Keys& C(std::uint8_t control) {
    keys.push_back(Key{control, 0});
    return *this;
  }
  Keys& X(std::uint8_t scanCode) {
    keys.push_back(Key{0, scanCode});
    return *this;
  }
};

struct EditCase {
  const char* name;
  Keys keys;
  std::string line;
  unsigned bells;
  bool typeAhead;
};

std::string ReadLine(PageConsole& pc, const std::vector<Key>& keys, bool typeAhead) {
  pc.keys.keys = keys;
  pc.keys.next = 0;
  pc.keys.keys.push_back(Key{13, 0});
  pc.keys.typeAhead = typeAhead;
  std::size_t length = 0;
  const char* line = pc.console.editor.ReadInputLine(length);
  EXPECT_EQ(line[length], '\0');
  return std::string(line, length);
}

TEST(LineEditorKeys, TableOfEdits) {
  const std::string x255(255, 'x');
  const std::vector<EditCase> cases = {
      {"overwrite from the start", Keys().T("12").X(scan::kHome).T("3"), "32", 0, false},
      {"Ins then typing inserts", Keys().T("12").X(scan::kHome).X(scan::kIns).T("3"), "312", 0, false},
      {"Left ends insert mode", Keys().T("12").X(scan::kHome).X(scan::kIns).T("3").X(scan::kLeft).T("9"), "912", 0, false},
      {"Ctrl-R toggles insert", Keys().T("ab").C(11).C(18).T("x").C(18).T("y"), "xyb", 0, false},
      {"Backspace at the start removes the first", Keys().T("abc").X(scan::kHome).C(8), "bc", 0, false},
      {"Backspace on an empty line", Keys().C(8), "", 0, false},
      {"Backspace inside", Keys().T("abc").X(scan::kLeft).C(8), "ac", 0, false},
      {"Del under the cursor", Keys().T("abc").X(scan::kHome).X(scan::kDel), "bc", 0, false},
      {"Del at the end does nothing", Keys().T("abc").X(scan::kDel), "abc", 0, false},
      {"Right at the end enters a blank", Keys().T("5").X(scan::kRight), "5 ", 0, false},
      {"Ctrl-backslash is Right", Keys().T("5").C(28).T("6"), "5 6", 0, false},
      {"Ctrl-] is Left", Keys().T("56").C(29).T("7"), "57", 0, false},
      {"Tab on an empty line", Keys().C(9), "        ", 0, false},
      {"Tab at position 3", Keys().T("abc").C(9).T("d"), "abc     d", 0, false},
      {"Tab counts from the line start", Keys().T("0123456789").C(9).T("|"), "0123456789      |", 0, false},
      {"Home End", Keys().T("ab").X(scan::kHome).X(scan::kEnd).T("c"), "abc", 0, false},
      {"Ctrl-K Ctrl-N", Keys().T("ab").C(11).T("x").C(14).T("y"), "xby", 0, false},
      {"word left", Keys().T("ab cd").X(scan::kCtrlLeft).T("X"), "ab Xd", 0, false},
      {"word left over separators", Keys().T("ab, ").C(2).T("X"), "Xb, ", 0, false},
      {"word right", Keys().T("ab cd").C(11).X(scan::kCtrlRight).T("X"), "ab Xd", 0, false},
      {"word right to the end", Keys().T("ab").C(11).C(6).T("X"), "abX", 0, false},
      {"erase to end", Keys().T("abcd").X(scan::kLeft).X(scan::kLeft).X(scan::kCtrlEnd), "ab", 0, false},
      {"Ctrl-E erases to end", Keys().T("abcd").C(11).C(5).T("z"), "z", 0, false},
      // From the middle of a line: the cursor three places before the end
      // of "abcdef", on the d, or after Home and three Rights in a longer
      // line; the X typed last shows where each key left the cursor.
      {"Backspace from the middle takes the character before the cursor",
       Keys().T("abcdef").X(scan::kLeft).X(scan::kLeft).X(scan::kLeft).C(8).T("X"), "abXef", 0, false},
      {"Del from the middle takes the character under the cursor",
       Keys().T("abcdef").X(scan::kLeft).X(scan::kLeft).X(scan::kLeft).X(scan::kDel).T("X"), "abcXf", 0, false},
      {"Ctrl-End from the middle keeps what stands before the cursor",
       Keys().T("abcdef").X(scan::kLeft).X(scan::kLeft).X(scan::kLeft).X(scan::kCtrlEnd).T("X"), "abcX", 0, false},
      {"Ctrl-E from the middle", Keys().T("abcdef").X(scan::kLeft).X(scan::kLeft).X(scan::kLeft).C(5), "abc", 0, false},
      {"Tab from the middle overwrites up to the next stop from the line start",
       Keys().T("abcdefghij").X(scan::kHome).X(scan::kRight).X(scan::kRight).X(scan::kRight).C(9).T("X"),
       "abc     Xj", 0, false},
      {"Tab from the middle in insert mode pushes the rest on",
       Keys().T("abcdefghij").X(scan::kHome).X(scan::kRight).X(scan::kRight).X(scan::kRight).X(scan::kIns).C(9).T("X"),
       "abc     Xdefghij", 0, false},
      {"Ins from the middle inserts before the cursor",
       Keys().T("abcdef").X(scan::kLeft).X(scan::kLeft).X(scan::kLeft).X(scan::kIns).T("XY"), "abcXYdef", 0, false},
      {"Home from the middle", Keys().T("abcdef").X(scan::kLeft).X(scan::kLeft).X(scan::kLeft).X(scan::kHome).T("X"),
       "Xbcdef", 0, false},
      {"End from the middle", Keys().T("abcdef").X(scan::kLeft).X(scan::kLeft).X(scan::kLeft).X(scan::kEnd).T("X"),
       "abcdefX", 0, false},
      {"word left from inside a word goes to its start",
       Keys().T("abc def ghi").X(scan::kHome).X(scan::kRight).X(scan::kRight).X(scan::kRight).X(scan::kRight)
           .X(scan::kRight).X(scan::kCtrlLeft).T("X"),
       "abc Xef ghi", 0, false},
      {"word left from a word's start goes to the word before",
       Keys().T("abc def ghi").X(scan::kHome).X(scan::kRight).X(scan::kRight).X(scan::kRight).X(scan::kRight)
           .X(scan::kCtrlLeft).T("X"),
       "Xbc def ghi", 0, false},
      {"word right from inside a word goes to the next word's start",
       Keys().T("abc def ghi").X(scan::kHome).X(scan::kRight).X(scan::kRight).X(scan::kRight).X(scan::kRight)
           .X(scan::kRight).X(scan::kCtrlRight).T("X"),
       "abc def Xhi", 0, false},
      {"word left over separators at the line start goes to the start",
       Keys().T(" ab").X(scan::kHome).X(scan::kRight).X(scan::kCtrlLeft).T("X"), "Xab", 0, false},
      {"word right from a separator goes to the next word's start",
       Keys().T("ab, cd").X(scan::kHome).X(scan::kRight).X(scan::kRight).X(scan::kCtrlRight).T("X"), "ab, Xd", 0, false},
      {"Esc erases the line", Keys().T("abcd").C(27).T("z"), "z", 0, false},
      {"Ctrl-U erases the line", Keys().T("abcd").C(21), "", 0, false},
      {"beeping keys change nothing",
       Keys().T("a").X(scan::kUp).X(scan::kDown).C(7).C(12).C(30).C(31).X(scan::kCtrlHome).X(scan::kCtrlPgDn)
           .X(0x10),
       "a", 9, false},
      // The keys are the PC keyboard's scan codes, as a keyboard or a
      // console's key events deliver them: 0x47 is Home.
      {"the keyboard's own code of Home", Keys().T("ab").X(0x47).T("x"), "xb", 0, false},
      {"silent keys", Keys().T("a").X(scan::kF1).X(scan::kF10).X(scan::kF11).X(scan::kF12).C(10).T("b"), "ab", 0, false},
      {"Ctrl-J ends insert mode", Keys().T("ab").C(11).C(18).C(10).T("x"), "xb", 0, false},
      {"control characters entered", Keys().C(1).C(4).C(15).C(16).C(17).C(19).C(22).C(26), "\x01\x04\x0F\x10\x11\x13\x16\x1A", 0, false},
      {"characters 127 and 255 entered", Keys().C(127).C(255), "\x7F\xFF", 0, false},
      {"the 256th character beeps", Keys().T(x255).T("y"), x255, 1, false},
      {"Right at 255 beeps", Keys().T(x255).X(scan::kRight), x255, 1, false},
      // Batches of 16: fifteen make 240, the sixteenth would reach 256 and
      // goes whole, the last 4 follow.
      {"a typed-ahead batch past 255 is dropped whole", Keys().T(std::string(260, 'x')), std::string(244, 'x'), 1, true},
      {"typed-ahead batch goes in before the mode changes",
       Keys().T("abc").C(11).C(18).T("12").X(scan::kLeft).T("9"), "19abc", 0, true},
  };
  for (const EditCase& c : cases) {
    PageConsole pc;
    const std::string line = ReadLine(pc, c.keys.keys, c.typeAhead);
    EXPECT_EQ(line, c.line) << c.name;
    EXPECT_EQ(pc.console.page.bellCount, c.bells) << c.name;
  }
}

// At the keyboard 0xE0 and 0xF0 with a scan code are extended keys, as
// the enhanced keyboard sends its extra keys; with scan code 0 they are
// characters to enter.
TEST(LineEditorKeys, EnhancedKeyboardPrefixes) {
  struct PrefixCase {
    const char* name;
    std::vector<Key> keys;
    std::string line;
    unsigned bells;
  };
  const std::vector<PrefixCase> cases = {
      {"0xE0 Home", {Key{'1', 0}, Key{'2', 0}, Key{0xE0, scan::kHome}, Key{'3', 0}}, "32", 0},
      {"0xF0 Left", {Key{'1', 0}, Key{'2', 0}, Key{0xF0, scan::kLeft}, Key{'3', 0}}, "13", 0},
      {"0xE0 Up beeps", {Key{'1', 0}, Key{0xE0, scan::kUp}}, "1", 1},
      {"0xE0 alone is a character", {Key{'1', 0}, Key{0xE0, 0}}, "1\xE0", 0},
      {"0xF0 alone is a character", {Key{0xF0, 0}, Key{'1', 0}}, "\xF0" "1", 0},
  };
  for (const PrefixCase& c : cases) {
    PageConsole pc;
    EXPECT_EQ(ReadLine(pc, c.keys, false), c.line) << c.name;
    EXPECT_EQ(pc.console.page.bellCount, c.bells) << c.name;
  }
}

TEST(LineEditorScreen, EchoStartsAtThePromptAndEnterLeavesCursorInPlace) {
  PageConsole pc;
  pc.console.writer.WriteText("Prompt? ");
  EXPECT_EQ(ReadLine(pc, Keys().T("12345").X(scan::kHome).X(scan::kRight).keys, false), "12345");
  EXPECT_EQ(pc.Row(1), "Prompt? 12345");
  // Output goes on from where the cursor stood when Enter was pressed.
  EXPECT_EQ(pc.console.page.cursorRow, 1);
  EXPECT_EQ(pc.console.page.cursorColumn, 10);
  EXPECT_EQ(pc.console.page.cursorShape, CursorShape::Hidden);
}

TEST(LineEditorScreen, DeletingRedrawsTheTailAndBlanksTheOldEnd) {
  // 158 letters after "? " fill rows 1 and 2 to their last column; the
  // cursor then goes back 100 places, onto row 1, column 61.
  std::string letters;
  for (int i = 0; i < 158; ++i) letters += static_cast<char>('a' + i % 26);
  std::vector<Key> fromTheMiddle = Keys().T(letters).keys;
  for (int i = 0; i < 100; ++i) fromTheMiddle.push_back(Key{0, scan::kLeft});
  const auto then = [&](Keys keys) {
    std::vector<Key> all = fromTheMiddle;
    all.insert(all.end(), keys.keys.begin(), keys.keys.end());
    return all;
  };
  const std::string keptBefore = "? " + letters.substr(0, 58);
  const struct {
    const char* name;
    const char* prompt;
    std::vector<Key> keys;
    std::string row1, row2;
    int cursorRow, cursorColumn;
  } cases[] = {
      {"Del twice at the start of a short line", "", Keys().T("abcdef").X(scan::kHome).X(scan::kDel).X(scan::kDel).keys,
       "cdef", "", 1, 1},
      // The tail moves one cell to the left, over the row boundary, and
      // the last cell of row 2 is blank.
      {"Backspace in the middle of a line filling two rows", "? ", then(Keys().C(8)),
       "? " + letters.substr(0, 57) + letters.substr(58, 21), letters.substr(79), 1, 60},
      {"Del in the middle of a line filling two rows", "? ", then(Keys().X(scan::kDel)),
       keptBefore + letters.substr(59, 20), letters.substr(79), 1, 61},
      {"Ctrl-End in the middle of a line filling two rows", "? ", then(Keys().X(scan::kCtrlEnd)), keptBefore, "", 1,
       61},
      {"Esc in the middle of a line filling two rows", "? ", then(Keys().C(27)), "?", "", 1, 3},
  };
  for (const auto& c : cases) {
    PageConsole pc;
    pc.console.writer.WriteText(c.prompt);
    ReadLine(pc, c.keys, false);
    EXPECT_EQ(pc.Row(1), c.row1) << c.name;
    EXPECT_EQ(pc.Row(2), c.row2) << c.name;
    EXPECT_EQ(pc.Row(3), "") << c.name;
    EXPECT_EQ(pc.console.page.cursorRow, c.cursorRow) << c.name;
    EXPECT_EQ(pc.console.page.cursorColumn, c.cursorColumn) << c.name;
  }
}

TEST(LineEditorScreen, EscOnAWrappedLineBlanksBothRows) {
  PageConsole pc;
  pc.console.writer.WriteText("? ");
  ReadLine(pc, Keys().T(std::string(100, 'w')).C(27).keys, false);
  EXPECT_EQ(pc.Row(1), "?");
  EXPECT_EQ(pc.Row(2), "");
  EXPECT_EQ(pc.console.page.cursorRow, 1);
  EXPECT_EQ(pc.console.page.cursorColumn, 3);
}

TEST(LineEditorScreen, EditingAcrossTheRowsOfAWrappedLine) {
  PageConsole pc;
  // 85 characters: the cursor moves back over the row boundary.
  std::vector<Key> keys = Keys().T(std::string(85, 'a')).keys;
  for (int i = 0; i < 10; ++i) keys.push_back(Key{0, scan::kLeft});
  keys.push_back(Key{'B', 0});
  const std::string line = ReadLine(pc, keys, false);
  EXPECT_EQ(line, std::string(75, 'a') + "B" + std::string(9, 'a'));
  EXPECT_EQ(pc.Row(1), std::string(75, 'a') + "B" + std::string(4, 'a'));
  EXPECT_EQ(pc.Row(2), std::string(5, 'a'));
  EXPECT_EQ(pc.console.page.cursorRow, 1);
  EXPECT_EQ(pc.console.page.cursorColumn, 77);
}

TEST(LineEditorScreen, ALineReachingTheBottomScrollsWithIt) {
  PageConsole pc;
  pc.console.page.cursorRow = 24;
  pc.console.writer.WriteText("? ");
  std::vector<Key> keys = Keys().T(std::string(90, 'q')).keys;
  for (int i = 0; i < 90; ++i) keys.push_back(Key{0, scan::kLeft});
  keys.push_back(Key{'S', 0});
  ReadLine(pc, keys, false);
  EXPECT_EQ(pc.Row(23), "? S" + std::string(77, 'q'));
  EXPECT_EQ(pc.Row(24), std::string(12, 'q'));
  EXPECT_EQ(pc.console.page.cursorRow, 23);
  EXPECT_EQ(pc.console.page.cursorColumn, 4);
}

// Every key that moves the cursor shows it at its new place at once, not
// only once the next character is drawn.
TEST(LineEditorScreen, EachCursorMoveShowsAtOnce) {
  struct CursorSpy final : KeySource {
    TextPage* page = nullptr;
    std::vector<int> columns;  // the page cursor's column at every wait
    std::vector<Key> keys;
    std::size_t next = 0;
    bool ReadKey(Key& key) override {
      columns.push_back(page->cursorColumn);
      if (next >= keys.size()) return false;
      key = keys[next++];
      return true;
    }
    bool KeyWaiting() override { return false; }
    void DiscardTypeAhead() override {}
  } spy;
  spy.keys = Keys()
                 .T("ab cd")
                 .X(scan::kCtrlLeft)
                 .X(scan::kCtrlLeft)
                 .X(scan::kCtrlRight)
                 .X(scan::kHome)
                 .X(scan::kEnd)
                 .X(scan::kLeft)
                 .X(scan::kRight)
                 .C(13)
                 .keys;
  StringOutput output;
  Console console(ConsoleDevices{spy, output, false, false, nullptr, 25, 80});
  spy.page = &console.page;
  std::size_t length = 0;
  console.editor.ReadInputLine(length);
  EXPECT_EQ(spy.columns, (std::vector<int>{1, 2, 3, 4, 5, 6, 4, 1, 4, 1, 6, 5, 6}));
}

TEST(LineEditorScreen, CtrlTTogglesTheKeyLine) {
  PageConsole pc;
  pc.console.screen.ClearScreen();
  ReadLine(pc, Keys().C(20).keys, false);
  EXPECT_EQ(pc.Row(25).substr(0, 2), "1 ");
  EXPECT_EQ(pc.Row(25).substr(72, 2), "10");
  ReadLine(pc, Keys().C(20).keys, false);
  EXPECT_EQ(pc.Row(25), "");
}

TEST(LineEditorScreen, CursorShapeFollowsInsertMode) {
  struct ShapeSpy final : KeySource {
    TextPage* page = nullptr;
    std::vector<CursorShape> seen;
    std::vector<Key> keys{Key{0, scan::kIns}, Key{'a', 0}, Key{13, 0}};
    std::size_t next = 0;
    bool ReadKey(Key& key) override {
      seen.push_back(page->cursorShape);
      key = keys[next++];
      return true;
    }
    bool KeyWaiting() override { return false; }
    void DiscardTypeAhead() override {}
  } spy;
  StringOutput output;
  Console console(ConsoleDevices{spy, output, false, false, nullptr, 25, 80});
  spy.page = &console.page;
  std::size_t length = 0;
  console.editor.ReadInputLine(length);
  EXPECT_EQ(spy.seen, (std::vector<CursorShape>{CursorShape::Underline, CursorShape::Block, CursorShape::Block}));
}

TEST(LineEditorEndings, CtrlCAfter123BreaksAtTheEndOfTheText) {
  PageConsole pc;
  pc.console.writer.WriteText("? ");
  pc.keys.keys = Keys().T("123").X(scan::kHome).C(3).keys;
  std::size_t length = 0;
  try {
    pc.console.editor.ReadInputLine(length);
    FAIL() << "no break";
  } catch (const BreakKey&) {
  }
  EXPECT_EQ(pc.console.page.cursorColumn, 6);
  EXPECT_EQ(pc.keys.discards, 1);
}

TEST(LineEditorEndings, CtrlBreakIsCharacterZeroScanZero) {
  PageConsole pc;
  // Keys follow the break: it must end the line at once, not beep and read
  // on until the script runs out (error 62, a RaisedError).
  pc.keys.keys = {Key{0, 0}, Key{'1', 0}, Key{13, 0}};
  std::size_t length = 0;
  try {
    pc.console.editor.ReadInputLine(length);
    FAIL() << "the line was accepted";
  } catch (const BreakKey&) {
  }
  EXPECT_EQ(pc.keys.next, 1u);
  EXPECT_EQ(pc.console.page.bellCount, 0u);
}

TEST(LineEditorRedirected, BytesAreClassifiedWithoutExtendedKeys) {
  // Byte 0 is a beeping control character here, not Ctrl-Break, and 0xE0
  // is a character to enter.
  StreamConsole sc(std::string("a\0\xE0" "b\n", 5));
  std::size_t length = 0;
  const char* line = sc.console.editor.ReadInputLine(length);
  EXPECT_EQ(std::string(line, length), "a\xE0" "b");
  EXPECT_EQ(sc.console.page.bellCount, 1u);
  // The accepted line is written to standard output; the page shows none.
  EXPECT_EQ(sc.output.text, "a\xE0" "b");
  EXPECT_EQ(sc.console.page.At(1, 1).character, ' ');
}

TEST(LineEditorRedirected, EndOfInputBeforeEnterIsError62) {
  StreamConsole sc("12");
  std::size_t length = 0;
  try {
    sc.console.editor.ReadInputLine(length);
    FAIL() << "no error";
  } catch (const RaisedError& ending) {
    EXPECT_EQ(ending.errorNumber, kErrorInputPastEnd);
  }
}

TEST(LineEditorRedirected, LineFeedRules) {
  // LF accepts, CR accepts, the LF of a CR LF is dropped.
  StreamConsole sc("a\nb\r\nc\rd\n\n");
  std::vector<std::string> lines;
  for (int i = 0; i < 5; ++i) {
    std::size_t length = 0;
    const char* line = sc.console.editor.ReadInputLine(length);
    lines.emplace_back(line, length);
  }
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", ""}));
}

}  // namespace

// The line editor's rules one key at a time: what each key leaves of
// insert mode (seen as the cursor shape the next key is waited for with),
// which characters make a word, and where the cursor stands past a line
// that fills the window's last row.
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
