#include "console/terminal/console_presenter.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>

#include "console/terminal/terminal.h"
#include "console/terminal/terminal_presenter.h"

namespace {

constexpr std::uint64_t kTickMilliseconds = 1000 / 30;
constexpr int kMaxBellsAtOnce = 8;

}  // namespace

ConsolePresenter::ConsolePresenter(const TextPage& page, void* screen, int screenFd, bool colours)
    : page_(page), screen_(screen), screenFd_(screenFd), colours_(colours), bellsRung_(page.bellCount) {
}

void ConsolePresenter::Fail() {
  closed_ = true;
  throw ScreenFailed{EIO, screenFd_ == 1};
}

void ConsolePresenter::DrawRows() {
  const int rows = std::min(page_.Rows(), windowRows_);
  const int columns = std::min(page_.Columns(), windowColumns_);
  CHAR_INFO line[TextPage::kMaxColumns];
  for (int row = 1; row <= rows; ++row) {
    const int pageRow = top_ + row - 1;
    int first = 0;
    int last = -1;
    for (int column = 1; column <= columns; ++column) {
      const ConsoleCell cell = ConsoleCellOf(page_.At(pageRow, column), colours_);
      ConsoleCell& shown = shown_[row - 1][column - 1];
      if (rowKnown_[row - 1] && shown == cell) continue;
      shown = cell;
      if (last < 0) first = column - 1;
      last = column - 1;
    }
    rowKnown_[row - 1] = true;
    if (last < 0) continue;
    // One write for the changed stretch of the row.
    for (int column = first; column <= last; ++column) {
      line[column].Char.UnicodeChar = static_cast<WCHAR>(shown_[row - 1][column].character);
      line[column].Attributes = shown_[row - 1][column].attribute;
    }
    SMALL_RECT region{static_cast<SHORT>(windowLeft_ + first), static_cast<SHORT>(windowTop_ + row - 1),
                      static_cast<SHORT>(windowLeft_ + last), static_cast<SHORT>(windowTop_ + row - 1)};
    if (!WriteConsoleOutputW(static_cast<HANDLE>(screen_), line, COORD{static_cast<SHORT>(columns), 1},
                             COORD{static_cast<SHORT>(first), 0}, &region))
      Fail();
  }
}

void ConsolePresenter::ShowCursor() {
  const HANDLE screen = static_cast<HANDLE>(screen_);
  const CursorShape shape = page_.cursorShape;
  if (shape_ != static_cast<int>(shape)) {
    CONSOLE_CURSOR_INFO cursor{};
    cursor.bVisible = shape != CursorShape::Hidden;
    cursor.dwSize = static_cast<DWORD>(ConsoleCursorSize(shape));
    SetConsoleCursorInfo(screen, &cursor);
    shape_ = static_cast<int>(shape);
  }
  // Column W + 1 (a full row) shows the cursor on the row's last column.
  const int row = std::clamp(page_.cursorRow - top_ + 1, 1, std::min(page_.Rows(), windowRows_));
  const int column = std::clamp(page_.cursorColumn, 1, std::min(page_.Columns(), windowColumns_));
  SetConsoleCursorPosition(screen, COORD{static_cast<SHORT>(windowLeft_ + column - 1),
                                         static_cast<SHORT>(windowTop_ + row - 1)});
}

void ConsolePresenter::RingBells() {
  const std::uint32_t rung = page_.bellCount - bellsRung_;
  bellsRung_ = page_.bellCount;
  for (std::uint32_t bell = 0; bell < rung && bell < static_cast<std::uint32_t>(kMaxBellsAtOnce); ++bell) {
    DWORD written = 0;
    WriteConsoleW(static_cast<HANDLE>(screen_), L"\a", 1, &written, nullptr);
  }
}

void ConsolePresenter::PresentNow() {
  if (closed_) return;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!GetConsoleScreenBufferInfo(static_cast<HANDLE>(screen_), &info)) Fail();
  const int left = info.srWindow.Left;
  const int topRow = info.srWindow.Top;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  // A window moved or resized (or a resize noted with the keys): all of
  // it is drawn afresh.
  if (TakeTerminalResized() || left != windowLeft_ || topRow != windowTop_ || rows != windowRows_ ||
      columns != windowColumns_) {
    windowLeft_ = left;
    windowTop_ = topRow;
    windowRows_ = std::max(rows, 1);
    windowColumns_ = std::max(columns, 1);
    std::fill(std::begin(rowKnown_), std::end(rowKnown_), false);
  }
  const int top = FirstPageRowShown(page_.Rows(), windowRows_, page_.cursorRow);
  if (top != top_) {
    top_ = top;
    std::fill(std::begin(rowKnown_), std::end(rowKnown_), false);
  }
  DrawRows();
  ShowCursor();
  RingBells();
  lastPresent_ = GetTickCount64();
}

void ConsolePresenter::Present() { PresentNow(); }

void ConsolePresenter::Tick() {
  if (GetTickCount64() - lastPresent_ >= kTickMilliseconds) PresentNow();
}

void ConsolePresenter::Close() {
  if (closed_) return;
  PresentNow();
  closed_ = true;
}
