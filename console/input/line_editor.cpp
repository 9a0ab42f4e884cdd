#include "console/input/line_editor.h"

#include <cstring>

#include "console/base/errors.h"

namespace {

using Action = LineEditor::Action;
using ModeRule = LineEditor::ModeRule;

// The code of a control character: Ctrl('M') is 13, Ctrl('[') (Esc) is 27.
constexpr std::uint8_t Ctrl(char key) { return static_cast<std::uint8_t>(key & 0x1F); }

// A row covers control characters (codes below 32, from the keyboard or a
// redirected byte) or extended keys by their scan codes, first to last.
enum class KeyGroup : std::uint8_t { Control, Extended };

struct KeyTableRow {
  KeyGroup group;
  std::uint8_t first;
  std::uint8_t last;
  Action action;
  ModeRule insertMode;
};

constexpr KeyTableRow ControlRow(std::uint8_t code, Action action, ModeRule insertMode = ModeRule::Kept) {
  return {KeyGroup::Control, code, code, action, insertMode};
}
constexpr KeyTableRow ControlRows(std::uint8_t first, std::uint8_t last, Action action) {
  return {KeyGroup::Control, first, last, action, ModeRule::Kept};
}
constexpr KeyTableRow ExtendedRow(std::uint8_t scanCode, Action action, ModeRule insertMode = ModeRule::Kept) {
  return {KeyGroup::Extended, scanCode, scanCode, action, insertMode};
}
constexpr KeyTableRow ExtendedRows(std::uint8_t first, std::uint8_t last, Action action) {
  return {KeyGroup::Extended, first, last, action, ModeRule::Kept};
}

// The key table. Every control character has its row; an extended key
// without one beeps. Characters from 32 up are put in the line.
constexpr KeyTableRow kKeyTable[] = {
    ControlRow(Ctrl('M'), Action::Accept, ModeRule::InsertOff),  // Enter
    ControlRow(Ctrl('C'), Action::Break),
    ExtendedRow(0, Action::Break),  // Ctrl-Break: character 0 with scan code 0
    ControlRow(Ctrl('H'), Action::DeleteLeft),  // Backspace
    ExtendedRow(scan::kDel, Action::DeleteUnder),
    ControlRow(Ctrl(']'), Action::CursorLeft, ModeRule::InsertOff),
    ExtendedRow(scan::kLeft, Action::CursorLeft, ModeRule::InsertOff),
    ControlRow(Ctrl('\\'), Action::CursorRight, ModeRule::InsertOff),
    ExtendedRow(scan::kRight, Action::CursorRight, ModeRule::InsertOff),
    ControlRow(Ctrl('K'), Action::LineStart, ModeRule::InsertOff),
    ExtendedRow(scan::kHome, Action::LineStart, ModeRule::InsertOff),
    ControlRow(Ctrl('N'), Action::LineEnd, ModeRule::InsertOff),
    ExtendedRow(scan::kEnd, Action::LineEnd, ModeRule::InsertOff),
    ControlRow(Ctrl('B'), Action::WordLeft, ModeRule::InsertOff),
    ExtendedRow(scan::kCtrlLeft, Action::WordLeft, ModeRule::InsertOff),
    ControlRow(Ctrl('F'), Action::WordRight, ModeRule::InsertOff),
    ExtendedRow(scan::kCtrlRight, Action::WordRight, ModeRule::InsertOff),
    ControlRow(Ctrl('E'), Action::EraseToEnd, ModeRule::InsertOff),
    ExtendedRow(scan::kCtrlEnd, Action::EraseToEnd, ModeRule::InsertOff),
    ControlRow(Ctrl('['), Action::EraseLine, ModeRule::InsertOff),  // Esc
    ControlRow(Ctrl('U'), Action::EraseLine, ModeRule::InsertOff),
    ControlRow(Ctrl('I'), Action::Tab),
    ControlRow(Ctrl('R'), Action::ToggleInsert, ModeRule::Toggled),
    ExtendedRow(scan::kIns, Action::ToggleInsert, ModeRule::Toggled),
    ControlRow(Ctrl('T'), Action::ToggleKeyLine),
    ControlRow(Ctrl('J'), Action::Nothing, ModeRule::InsertOff),
    // The function keys type their key texts, which are all empty.
    ExtendedRows(scan::kF1, scan::kF10, Action::Nothing),
    ExtendedRows(scan::kF11, scan::kF12, Action::Nothing),
    ControlRow(Ctrl('@'), Action::Beep),  // character 0: it never enters the line
    ControlRow(Ctrl('G'), Action::Beep),
    ControlRow(Ctrl('L'), Action::Beep),
    ControlRows(Ctrl('^'), Ctrl('_'), Action::Beep),
    ExtendedRow(scan::kUp, Action::Beep),
    ExtendedRow(scan::kDown, Action::Beep),
    ExtendedRow(scan::kCtrlHome, Action::Beep),
    ExtendedRow(scan::kCtrlPgDn, Action::Beep),
    ControlRow(Ctrl('A'), Action::PutCharacter),
    ControlRow(Ctrl('D'), Action::PutCharacter),
    ControlRows(Ctrl('O'), Ctrl('Q'), Action::PutCharacter),
    ControlRow(Ctrl('S'), Action::PutCharacter),
    ControlRows(Ctrl('V'), Ctrl('Z'), Action::PutCharacter),
};

// How many rows hold a code of the group: a code held twice would make the
// table's order matter.
constexpr int RowsHolding(KeyGroup group, int code) {
  int rows = 0;
  for (const KeyTableRow& row : kKeyTable)
    if (row.group == group && row.first <= code && code <= row.last) ++rows;
  return rows;
}

constexpr bool EveryControlCharacterOnce() {
  for (int code = 0; code < 32; ++code)
    if (RowsHolding(KeyGroup::Control, code) != 1) return false;
  return true;
}

constexpr bool NoScanCodeTwice() {
  for (int code = 0; code < 256; ++code)
    if (RowsHolding(KeyGroup::Extended, code) > 1) return false;
  return true;
}

static_assert(EveryControlCharacterOnce(), "each control character needs exactly one row");
static_assert(NoScanCodeTwice(), "a scan code may have one row only");

struct KeyRule {
  Action action;
  ModeRule insertMode;
};

KeyRule Lookup(KeyGroup group, std::uint8_t code) {
  for (const KeyTableRow& row : kKeyTable)
    if (row.group == group && row.first <= code && code <= row.last) return {row.action, row.insertMode};
  return {Action::Beep, ModeRule::Kept};  // an extended key the table does not hold
}

// At the keyboard, character 0 marks an extended key (with scan code 0 it
// is Ctrl-Break), and so does 0xE0 or 0xF0 with a scan code, as the
// enhanced keyboard sends its extra keys. Redirected bytes are only
// characters.
KeyRule Classify(const Key& key, bool keyboard) {
  const bool extended = keyboard && (key.character == 0 ||
                                     ((key.character == 0xE0 || key.character == 0xF0) && key.scanCode != 0));
  if (extended) return Lookup(KeyGroup::Extended, key.scanCode);
  if (key.character >= 32) return {Action::PutCharacter, ModeRule::Kept};
  return Lookup(KeyGroup::Control, key.character);
}

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

const char* LineEditor::ReadInputLine(std::size_t& length) {
  StartLine();
  for (;;) {
    const Key key = WaitForKey();
    const KeyRule rule = Classify(key, !inputRedirected_);
    if (rule.action == Action::PutCharacter) {
      QueueCharacter(static_cast<char>(key.character));
      continue;
    }
    // Typed-ahead characters go in under the mode in force before this
    // key's own action changes it.
    PutPending();
    ApplyModeRule(rule.insertMode);
    if (rule.action == Action::Accept) return AcceptLine(length);
    Perform(rule.action);
  }
}

void LineEditor::StartLine() {
  lineLength_ = 0;
  lineCursor_ = 0;
  insertMode_ = false;
  pendingCount_ = 0;
  echo_ = !(inputRedirected_ && writer_.OutputRedirected());
  lineStart_ = (page_.cursorRow - 1) * page_.Columns() + (page_.cursorColumn - 1);
}

Key LineEditor::WaitForKey() {
  page_.cursorShape = insertMode_ ? CursorShape::Block : CursorShape::Underline;
  // The key source sends what is pending before it waits; while keys are
  // typed ahead it never waits, so the presenter gets its chance here.
  if (presenter_ != nullptr) presenter_->Tick();
  Key key;
  if (!keys_.ReadKey(key)) {
    page_.cursorShape = CursorShape::Hidden;
    RaiseError(kErrorInputPastEnd);
  }
  return key;
}

void LineEditor::ApplyModeRule(ModeRule rule) {
  switch (rule) {
    case ModeRule::Kept: break;
    case ModeRule::InsertOff: insertMode_ = false; break;
    case ModeRule::Toggled: insertMode_ = !insertMode_; break;
  }
}

void LineEditor::Perform(Action action) {
  switch (action) {
    case Action::Break: BreakLine();
    case Action::DeleteLeft: DeleteLeft(); break;
    case Action::DeleteUnder: DeleteUnder(); break;
    case Action::CursorLeft: CursorLeft(); break;
    case Action::CursorRight: CursorRight(); break;
    case Action::LineStart: ToLineStart(); break;
    case Action::LineEnd: ToLineEnd(); break;
    case Action::WordLeft: WordLeft(); break;
    case Action::WordRight: WordRight(); break;
    case Action::EraseToEnd: EraseToEnd(); break;
    case Action::EraseLine: EraseLine(); break;
    case Action::Tab: Tab(); break;
    case Action::ToggleKeyLine: screen_.ToggleKeyLine(); break;
    case Action::Beep: Bell(); break;
    // Done by the mode rule, or by the loop, or nothing at all.
    case Action::ToggleInsert:
    case Action::Nothing:
    case Action::Accept:
    case Action::PutCharacter: break;
  }
}

const char* LineEditor::AcceptLine(std::size_t& length) {
  PlaceCursor(lineCursor_);
  page_.cursorShape = CursorShape::Hidden;
  inputLine_[lineLength_] = '\0';
  if (writer_.OutputRedirected())
    for (int i = 0; i < lineLength_; ++i) writer_.WriteChar(inputLine_[i]);
  length = static_cast<std::size_t>(lineLength_);
  return inputLine_;
}

void LineEditor::BreakLine() {
  PlaceCursor(lineLength_);
  page_.cursorShape = CursorShape::Hidden;
  keys_.DiscardTypeAhead();
  throw BreakKey{};
}

void LineEditor::DeleteLeft() {
  // At the start of the line the character under the cursor goes instead.
  if (lineCursor_ > 0) {
    --lineCursor_;
  } else if (lineLength_ == 0) {
    return;
  }
  RemoveAt(lineCursor_);
}

void LineEditor::DeleteUnder() {
  if (lineCursor_ < lineLength_) RemoveAt(lineCursor_);
}

void LineEditor::CursorLeft() {
  if (lineCursor_ > 0) --lineCursor_;
  PlaceCursor(lineCursor_);
}

void LineEditor::CursorRight() {
  if (lineCursor_ < lineLength_) {
    ++lineCursor_;
    PlaceCursor(lineCursor_);
  } else {
    PutCharacters(" ", 1);  // at the end, as if the space bar was pressed
  }
}

void LineEditor::ToLineStart() {
  lineCursor_ = 0;
  PlaceCursor(lineCursor_);
}

void LineEditor::ToLineEnd() {
  lineCursor_ = lineLength_;
  PlaceCursor(lineCursor_);
}

void LineEditor::WordLeft() {
  while (lineCursor_ > 0 && !IsWordCharacter(inputLine_[lineCursor_ - 1])) --lineCursor_;
  while (lineCursor_ > 0 && IsWordCharacter(inputLine_[lineCursor_ - 1])) --lineCursor_;
  PlaceCursor(lineCursor_);
}

void LineEditor::WordRight() {
  while (lineCursor_ < lineLength_ && IsWordCharacter(inputLine_[lineCursor_])) ++lineCursor_;
  while (lineCursor_ < lineLength_ && !IsWordCharacter(inputLine_[lineCursor_])) ++lineCursor_;
  PlaceCursor(lineCursor_);
}

void LineEditor::EraseToEnd() {
  const int oldLength = lineLength_;
  lineLength_ = lineCursor_;
  Redraw(lineCursor_, oldLength);
}

void LineEditor::EraseLine() {
  const int oldLength = lineLength_;
  lineLength_ = 0;
  lineCursor_ = 0;
  Redraw(0, oldLength);
}

void LineEditor::Tab() {
  // Counted from the start of the line, not from the screen's left edge.
  static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  PutCharacters(kBlanks, 8 - lineCursor_ % 8);
}

void LineEditor::QueueCharacter(char character) {
  pendingKeys_[pendingCount_++] = character;
  if (pendingCount_ == kBatchSize || !keys_.KeyWaiting()) PutPending();
}

void LineEditor::PutPending() {
  if (pendingCount_ == 0) return;
  PutCharacters(pendingKeys_, pendingCount_);
  pendingCount_ = 0;
}

void LineEditor::PutCharacters(const char* characters, int count) {
  const int newLength = insertMode_ ? lineLength_ + count
                                    : (lineCursor_ + count > lineLength_ ? lineCursor_ + count : lineLength_);
  if (newLength > kMaxLength) {
    Bell();  // the whole batch is refused
    return;
  }
  const int oldLength = lineLength_;
  if (insertMode_)
    std::memmove(inputLine_ + lineCursor_ + count, inputLine_ + lineCursor_,
                 static_cast<std::size_t>(lineLength_ - lineCursor_));
  std::memcpy(inputLine_ + lineCursor_, characters, static_cast<std::size_t>(count));
  lineLength_ = newLength;
  const int from = lineCursor_;
  lineCursor_ += count;
  Redraw(from, oldLength);
}

void LineEditor::RemoveAt(int index) {
  const int oldLength = lineLength_;
  std::memmove(inputLine_ + index, inputLine_ + index + 1, static_cast<std::size_t>(lineLength_ - index - 1));
  --lineLength_;
  Redraw(index, oldLength);
}

void LineEditor::PlaceCursor(int index) {
  if (!echo_) return;
  const int columns = page_.Columns();
  int cell = lineStart_ + index;
  if (cell < 0) cell = 0;
  int row = cell / columns + 1;
  int column = cell % columns + 1;
  // Just past a line that fills the window's last row: the row is full.
  if (row > page_.Rows() - 1) {
    row = page_.Rows() - 1;
    column = columns + 1;
  }
  page_.cursorRow = row;
  page_.cursorColumn = column;
}

void LineEditor::Redraw(int from, int oldLength) {
  if (!echo_) return;
  PlaceCursor(from);
  for (int i = from; i < lineLength_; ++i) writer_.WriteCharToScreen(inputLine_[i]);
  for (int i = lineLength_ < from ? from : lineLength_; i < oldLength; ++i) writer_.WriteCharToScreen(' ');
  // Writing past the window's last row scrolled it: the line moved up.
  const int drawnEnd = lineStart_ + (lineLength_ > oldLength ? lineLength_ : oldLength);
  const int cursorCell = (page_.cursorRow - 1) * page_.Columns() + (page_.cursorColumn - 1);
  if (cursorCell < drawnEnd && drawnEnd > lineStart_ + from) lineStart_ -= drawnEnd - cursorCell;
  PlaceCursor(lineCursor_);
}
