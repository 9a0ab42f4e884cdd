#include "console/input/line_editor.h"

#include <cstring>

#include "console/number/errors.h"

namespace {

bool IsWordCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

LineEditor::Action LineEditor::Classify(const Key& key, ModeRule& rule) const {
  rule = ModeRule::Kept;
  const bool extended = !inputRedirected_ &&
      ((key.character == 0 && key.scanCode != 0) ||
       ((key.character == 0xE0 || key.character == 0xF0) && key.scanCode != 0));
  if (!inputRedirected_ && key.character == 0 && key.scanCode == 0) return Action::Break;  // Ctrl-Break
  if (extended) {
    switch (key.scanCode) {
      case scan::kDel: return Action::DeleteUnder;
      case scan::kLeft: rule = ModeRule::SetFalse; return Action::CursorLeft;
      case scan::kRight: rule = ModeRule::SetFalse; return Action::CursorRight;
      case scan::kHome: rule = ModeRule::SetFalse; return Action::LineStart;
      case scan::kEnd: rule = ModeRule::SetFalse; return Action::LineEnd;
      case scan::kCtrlLeft: rule = ModeRule::SetFalse; return Action::WordLeft;
      case scan::kCtrlRight: rule = ModeRule::SetFalse; return Action::WordRight;
      case scan::kCtrlEnd: rule = ModeRule::SetFalse; return Action::EraseToEnd;
      case scan::kIns: rule = ModeRule::Toggled; return Action::ToggleInsert;
      case scan::kF11:
      case scan::kF12: return Action::Nothing;  // their key texts are empty
      default:
        if (key.scanCode >= scan::kF1 && key.scanCode <= scan::kF10) return Action::Nothing;
        return Action::Beep;
    }
  }
  if (key.character >= 32) return Action::Enter;
  switch (key.character) {
    case 13: rule = ModeRule::SetFalse; return Action::Accept;
    case 3: return Action::Break;
    case 8: return Action::DeleteLeft;
    case 29: rule = ModeRule::SetFalse; return Action::CursorLeft;
    case 28: rule = ModeRule::SetFalse; return Action::CursorRight;
    case 11: rule = ModeRule::SetFalse; return Action::LineStart;
    case 14: rule = ModeRule::SetFalse; return Action::LineEnd;
    case 2: rule = ModeRule::SetFalse; return Action::WordLeft;
    case 6: rule = ModeRule::SetFalse; return Action::WordRight;
    case 5: rule = ModeRule::SetFalse; return Action::EraseToEnd;
    case 27:
    case 21: rule = ModeRule::SetFalse; return Action::EraseLine;
    case 9: return Action::Tab;
    case 18: rule = ModeRule::Toggled; return Action::ToggleInsert;
    case 20: return Action::ToggleKeyLine;
    case 10: rule = ModeRule::SetFalse; return Action::Nothing;
    case 0:
    case 7:
    case 12:
    case 30:
    case 31: return Action::Beep;
    default: return Action::Enter;  // 1, 4, 15, 16, 17, 19, 22 to 26
  }
}

const char* LineEditor::ReadInputLine(std::size_t& length) {
  length_ = 0;
  cursor_ = 0;
  insertMode_ = false;
  pendingCount_ = 0;
  echo_ = !(inputRedirected_ && writer_.OutputRedirected());
  lineStart_ = (page_.cursorRow - 1) * page_.Columns() + (page_.cursorColumn - 1);

  for (;;) {
    page_.cursorShape = insertMode_ ? CursorShape::Block : CursorShape::Underline;
    if (!keys_.KeyWaiting()) {
      writer_.Output().Flush();
    } else if (presenter_ != nullptr) {
      presenter_->Tick();
    }
    Key key;
    if (!keys_.ReadKey(key)) {
      page_.cursorShape = CursorShape::Hidden;
      RaiseError(kErrorInputPastEnd);
    }
    ModeRule rule = ModeRule::Kept;
    const Action action = Classify(key, rule);
    if (action == Action::Enter) {
      pending_[pendingCount_++] = static_cast<char>(key.character);
      if (pendingCount_ == kBatchSize || !keys_.KeyWaiting()) PutPending();
      continue;
    }
    // Typed-ahead characters go in under the mode in force before this
    // key's own action changes it.
    PutPending();
    if (rule == ModeRule::SetFalse) insertMode_ = false;
    if (rule == ModeRule::Toggled) insertMode_ = !insertMode_;

    const int oldLength = length_;
    switch (action) {
      case Action::Accept:
        PlaceCursor(cursor_);
        page_.cursorShape = CursorShape::Hidden;
        line_[length_] = '\0';
        if (writer_.OutputRedirected())
          for (int i = 0; i < length_; ++i) writer_.WriteChar(line_[i]);
        length = static_cast<std::size_t>(length_);
        return line_;
      case Action::Break:
        PlaceCursor(length_);
        page_.cursorShape = CursorShape::Hidden;
        keys_.DiscardTypeAhead();
        BreakProgram();
      case Action::DeleteLeft:
        if (cursor_ > 0) {
          --cursor_;
        } else if (length_ == 0) {
          break;
        }
        std::memmove(line_ + cursor_, line_ + cursor_ + 1, static_cast<std::size_t>(length_ - cursor_ - 1));
        --length_;
        Redraw(cursor_, oldLength);
        break;
      case Action::DeleteUnder:
        if (cursor_ < length_) {
          std::memmove(line_ + cursor_, line_ + cursor_ + 1, static_cast<std::size_t>(length_ - cursor_ - 1));
          --length_;
          Redraw(cursor_, oldLength);
        }
        break;
      case Action::CursorLeft:
        if (cursor_ > 0) --cursor_;
        PlaceCursor(cursor_);
        break;
      case Action::CursorRight:
        if (cursor_ < length_) {
          ++cursor_;
          PlaceCursor(cursor_);
        } else {
          PutCharacters(" ", 1);
        }
        break;
      case Action::LineStart:
        cursor_ = 0;
        PlaceCursor(cursor_);
        break;
      case Action::LineEnd:
        cursor_ = length_;
        PlaceCursor(cursor_);
        break;
      case Action::WordLeft:
        while (cursor_ > 0 && !IsWordCharacter(line_[cursor_ - 1])) --cursor_;
        while (cursor_ > 0 && IsWordCharacter(line_[cursor_ - 1])) --cursor_;
        PlaceCursor(cursor_);
        break;
      case Action::WordRight:
        while (cursor_ < length_ && IsWordCharacter(line_[cursor_])) ++cursor_;
        while (cursor_ < length_ && !IsWordCharacter(line_[cursor_])) ++cursor_;
        PlaceCursor(cursor_);
        break;
      case Action::EraseToEnd:
        length_ = cursor_;
        Redraw(cursor_, oldLength);
        break;
      case Action::EraseLine:
        length_ = 0;
        cursor_ = 0;
        Redraw(0, oldLength);
        break;
      case Action::Tab: {
        static constexpr char kBlanks[8] = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
        PutCharacters(kBlanks, 8 - cursor_ % 8);
        break;
      }
      case Action::ToggleKeyLine:
        screen_.ToggleKeyLine();
        break;
      case Action::Beep:
        Bell();
        break;
      case Action::ToggleInsert:
      case Action::Nothing:
      case Action::Enter:
        break;
    }
  }
}

void LineEditor::PutPending() {
  if (pendingCount_ == 0) return;
  PutCharacters(pending_, pendingCount_);
  pendingCount_ = 0;
}

void LineEditor::PutCharacters(const char* characters, int count) {
  const int newLength = insertMode_ ? length_ + count : (cursor_ + count > length_ ? cursor_ + count : length_);
  if (newLength > kMaxLength) {
    Bell();  // the whole batch is refused
    return;
  }
  const int oldLength = length_;
  if (insertMode_)
    std::memmove(line_ + cursor_ + count, line_ + cursor_, static_cast<std::size_t>(length_ - cursor_));
  std::memcpy(line_ + cursor_, characters, static_cast<std::size_t>(count));
  length_ = newLength;
  const int from = cursor_;
  cursor_ += count;
  Redraw(from, oldLength);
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
  for (int i = from; i < length_; ++i) writer_.WriteCharToScreen(line_[i]);
  for (int i = length_ < from ? from : length_; i < oldLength; ++i) writer_.WriteCharToScreen(' ');
  // Writing past the window's last row scrolled it: the line moved up.
  const int drawnEnd = lineStart_ + (length_ > oldLength ? length_ : oldLength);
  const int cursorCell = (page_.cursorRow - 1) * page_.Columns() + (page_.cursorColumn - 1);
  if (cursorCell < drawnEnd && drawnEnd > lineStart_ + from) lineStart_ -= drawnEnd - cursorCell;
  PlaceCursor(cursor_);
}
