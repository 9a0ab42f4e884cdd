// A fast path of PrintNumbers: a whole template line of numbers formatted
// straight into the output's buffer, with no piece between. It equals
// printing the numbers one by one through the piece (the bytes, the page,
// the cursor and any error): PrintedLines.NumbersTogetherAsOneByOne and
// PrintedLines.ARowWrittenInPlaceEndsItsLine in
// tests/console/output/printer_test.cpp hold it. It pays for itself in the
// range table's rows (bench/README.md, the whole program).
#include <cstring>

#include "console/output/printer.h"

bool Printer::PrintNumbersInPlace(const Real* values, std::size_t count) {
  // A fresh line of the template, one number for each of its fields: the
  // literal text and the fields in turn, and the line end, as the pieces
  // would bring them.
  if (template_ == nullptr || fieldPending_ || pieceUsed_ != 0 || !template_->NumbersInOnePiece() ||
      count != template_->FieldCount() || count == 0)
    return false;
  char* const line = writer_.LineRoom(template_->LineBound());
  if (line == nullptr) return false;
  const char* const text = template_->Text();
  std::size_t used = 0, literal = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const TemplateStep& step = template_->Step(i);
    std::memcpy(line + used, text + literal, step.fieldBegin - literal);
    used += step.fieldBegin - literal;
    used += FormatNumericField(values[i], step.field.numeric, line + used, PreparedTemplate::kNumberRoom);
    literal = step.fieldEnd;
  }
  std::memcpy(line + used, text + literal, template_->Length() - literal);
  used += template_->Length() - literal;
  writer_.FinishLineInPlace(used);
  template_ = nullptr;
  return true;
}
