#include "console/output/screen.h"

#include "console/base/errors.h"

void Screen::SetScreenMode(int mode) {
  if (mode != 0) RaiseError(kErrorIllegalFunctionCall);
  // The screen is already in colour text mode, the only mode there is, so
  // nothing changes on it.
  Activate();
}

void Screen::SetColours(int foreground, int background, int border) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15 || border < 0 || border > 15)
    RaiseError(kErrorIllegalFunctionCall);
  // The border is range-tested only: a terminal has none to show it on.
  Activate();
  state_.textAttribute =
      static_cast<std::uint8_t>((foreground >= 16 ? 0x80 : 0) + (background % 8) * 16 + (foreground % 16));
}

void Screen::ClearScreen() {
  Activate();
  page_.Fill(1, page_.Rows() - 1, state_.textAttribute);
  DrawLastLine();
  page_.cursorRow = 1;
  page_.cursorColumn = 1;
}

void Screen::SetKeyLine(bool on) {
  if (state_.keyLineOn == on) return;
  state_.keyLineOn = on;
  DrawLastLine();
}

void Screen::ToggleKeyLine() { SetKeyLine(!state_.keyLineOn); }

void Screen::RestoreAtEnd() {
  if (!state_.activated) return;
  if (state_.keyLineOn) {
    state_.keyLineOn = false;
    DrawLastLine();
  }
}

void Screen::DrawLastLine() {
  if (!state_.activated) return;
  const int savedRow = page_.cursorRow;
  const int savedColumn = page_.cursorColumn;
  page_.cursorRow = page_.Rows();
  page_.cursorColumn = 1;
  const int labels = page_.Columns() / 8;
  for (int key = 1; key <= labels; ++key) {
    // The key number, its (empty) text padded to the label, one blank.
    char label[8];
    for (char& c : label) c = ' ';
    if (key >= 10) {
      label[0] = static_cast<char>('0' + key / 10);
      label[1] = static_cast<char>('0' + key % 10);
    } else {
      label[0] = static_cast<char>('0' + key);
    }
    for (char c : label) writer_.WriteCharToScreen(state_.keyLineOn ? c : ' ');
  }
  for (int column = labels * 8 + 1; column <= page_.Columns(); ++column) writer_.WriteCharToScreen(' ');
  page_.cursorRow = savedRow;
  page_.cursorColumn = savedColumn;
}
