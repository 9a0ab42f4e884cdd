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
