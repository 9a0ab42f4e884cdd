#include "console/output/text_page.h"

TextPage::TextPage(int rows, int columns) : rows_(rows), columns_(columns) {
  assert(rows >= 1 && rows <= kMaxRows && columns >= 1 && columns <= kMaxColumns);
}

void TextPage::ScrollUp(int firstRow, int lastRow, std::uint8_t attribute) {
  for (int row = firstRow; row < lastRow; ++row)
    for (int column = 1; column <= columns_; ++column) At(row, column) = At(row + 1, column);
  Fill(lastRow, lastRow, attribute);
}

void TextPage::Fill(int firstRow, int lastRow, std::uint8_t attribute) {
  for (int row = firstRow; row <= lastRow; ++row)
    for (int column = 1; column <= columns_; ++column) At(row, column) = Cell{' ', attribute};
}

int TextPage::RowText(int row, char* out, int capacity) const {
  int length = 0;
  for (int column = 1; column <= columns_ && length < capacity - 1; ++column)
    out[length++] = static_cast<char>(At(row, column).character);
  while (length > 0 && out[length - 1] == ' ') --length;
  out[length] = '\0';
  return length;
}
