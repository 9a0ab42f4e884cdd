#pragma once
// The template language of template lines, as far as the program's
// templates use it: numeric fields of '#' with at most one '.', fields
// that start at ".#", an exponent flag of exactly four '^', and text fields
// of two '\' with blanks between them. Every other character is literal.
#include <cstddef>

#include "console/number/number_format.h"

enum class TemplateFieldKind { Numeric, Text };

struct TemplateField {
  TemplateFieldKind kind = TemplateFieldKind::Numeric;
  NumericField numeric;  // for a numeric field
  int textWidth = 0;     // for a text field: both '\' and the blanks between
};

// One step of the scan from a position: the literal text runs from there to
// fieldBegin; the field, if one was found, ends just before fieldEnd.
// Without a field, fieldBegin and fieldEnd are both the template's end.
struct TemplateStep {
  std::size_t fieldBegin = 0;
  std::size_t fieldEnd = 0;
  bool hasField = false;
  TemplateField field;
};

TemplateStep ScanTemplate(const char* text, std::size_t length, std::size_t from);
