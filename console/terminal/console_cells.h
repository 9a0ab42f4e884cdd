#pragma once
// The page as a Windows console's own cells, for the cell presenter: what
// each cell, the cursor and the view of a page taller than the window
// become. Pure, so that it is built and tested on every system.
//
// A PC attribute byte is a console attribute as it is: foreground in bits
// 0..3 (blue, green, red, intensity), background in bits 4..6. Bit 7, the
// PC's blink, is the console's bright background; no console blinks, so
// it is left out. Without colours (NO_COLOR) every cell is grey on black,
// the console's own default.
#include <cstdint>

#include "console/output/text_page.h"

struct ConsoleCell {
  char16_t character = u' ';
  std::uint16_t attribute = 0x07;
  bool operator==(const ConsoleCell&) const = default;
};

ConsoleCell ConsoleCellOf(const Cell& cell, bool colours);

// The console's cursor size (per cent of a cell) for a visible shape: the
// underline of overwrite mode, the block of insert mode.
inline constexpr int kUnderlineCursorSize = 25;
inline constexpr int kBlockCursorSize = 100;
int ConsoleCursorSize(CursorShape shape);

// The page row on the window's first row when the window has windowRows
// rows: all of the page when it fits, else the rows that hold the
// cursor's row, as low in the page as they can be.
int FirstPageRowShown(int pageRows, int windowRows, int cursorRow);
