#pragma once
// What a test reads off the text page: a row's characters, trailing blanks
// removed.
#include <string>

#include "console/output/text_page.h"

inline std::string PageRowText(const TextPage& page, int row) {
  std::string text;
  for (int column = 1; column <= page.Columns(); ++column) text += static_cast<char>(page.At(row, column).character);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
