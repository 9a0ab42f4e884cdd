#pragma once
// The text screen as the PC kept it: a page of character cells with their
// colour attributes, and the cursor. Everything the program shows is
// stored here first; a presenter (if there is a terminal) copies the page
// to the terminal. Every screen rule can thus be checked on the page alone.
#include <cassert>
#include <cstdint>

enum class CursorShape : std::uint8_t { Hidden, Underline, Block };

struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};

class TextPage {
 public:
  static constexpr int kMaxRows = 25;
  static constexpr int kMaxColumns = 80;

  // Rows R and columns W, fixed for the run (a resized terminal shows the
  // same page); the page starts blank in grey on black.
  explicit TextPage(int rows = kMaxRows, int columns = kMaxColumns);
  int Rows() const { return rows_; }
  int Columns() const { return columns_; }

  // Rows and columns count from 1.
  Cell& At(int row, int column) {
    assert(row >= 1 && row <= rows_ && column >= 1 && column <= columns_);
    return cells_[row - 1][column - 1];
  }
  const Cell& At(int row, int column) const {
    assert(row >= 1 && row <= rows_ && column >= 1 && column <= columns_);
    return cells_[row - 1][column - 1];
  }

  // Scrolls rows first..last up by one; the last of them is filled with
  // blanks in the given attribute.
  void ScrollUp(int firstRow, int lastRow, std::uint8_t attribute);
  // Fills rows first..last with blanks in the given attribute.
  void Fill(int firstRow, int lastRow, std::uint8_t attribute);

  // The cursor: column W + 1 means the row is full (deferred wrap).
  int cursorRow = 1;
  int cursorColumn = 1;
  CursorShape cursorShape = CursorShape::Hidden;

  // Bells rung on the screen since start; the presenter rings the new ones.
  std::uint32_t bellCount = 0;

 private:
  const int rows_;
  const int columns_;
  Cell cells_[kMaxRows][kMaxColumns];
};
