#include "console/terminal/console_cells.h"

#include <algorithm>

#include "console/terminal/terminal_charset.h"

ConsoleCell ConsoleCellOf(const Cell& cell, bool colours) {
  ConsoleCell shown;
  shown.character = static_cast<char16_t>(PcGlyph(cell.character));
  shown.attribute = colours ? static_cast<std::uint16_t>(cell.attribute & 0x7F) : 0x07;
  return shown;
}

int ConsoleCursorSize(CursorShape shape) {
  return shape == CursorShape::Block ? kBlockCursorSize : kUnderlineCursorSize;
}

int FirstPageRowShown(int pageRows, int windowRows, int cursorRow) {
  const int shown = std::min(pageRows, std::max(windowRows, 1));
  return std::min(pageRows - shown + 1, std::clamp(cursorRow, 1, pageRows));
}
