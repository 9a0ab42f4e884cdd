#include "console/output/print_template.h"

#include <algorithm>
#include <cstring>

namespace {

std::size_t CountRun(const char* text, std::size_t length, std::size_t at, char c) {
  std::size_t end = at;
  while (end < length && text[end] == c) ++end;
  return end - at;
}

// A numeric field starting at `at` with '#' or with ".#"; returns its end.
std::size_t ReadNumericField(const char* text, std::size_t length, std::size_t at, NumericField& field) {
  std::size_t position = at;
  const std::size_t intPlaces = CountRun(text, length, position, '#');
  position += intPlaces;
  field.intPlaces = static_cast<int>(intPlaces);
  field.fracPlaces = 0;
  if (position < length && text[position] == '.') {
    ++position;
    const std::size_t places = CountRun(text, length, position, '#');
    position += places;
    field.fracPlaces = static_cast<int>(places) + 1;
  }
  // Three or five carets are not an exponent mark: they stay literal text.
  field.exponentForm = CountRun(text, length, position, '^') == 4;
  if (field.exponentForm) position += 4;
  return position;
}

// A text field at a '\' closed by a second '\' after nothing but blanks;
// returns its end, or `at` when the '\' is literal.
std::size_t ReadTextField(const char* text, std::size_t length, std::size_t at) {
  const std::size_t blanks = CountRun(text, length, at + 1, ' ');
  const std::size_t close = at + 1 + blanks;
  return close < length && text[close] == '\\' ? close + 1 : at;
}

}  // namespace

TemplateStep ScanTemplate(const char* text, std::size_t length, std::size_t from) {
  TemplateStep step;
  for (std::size_t at = from; at < length; ++at) {
    const char c = text[at];
    const bool numeric = c == '#' || (c == '.' && at + 1 < length && text[at + 1] == '#');
    if (numeric) {
      step.field.kind = TemplateFieldKind::Numeric;
      step.fieldEnd = ReadNumericField(text, length, at, step.field.numeric);
    } else if (c == '\\') {
      const std::size_t end = ReadTextField(text, length, at);
      if (end == at) continue;
      step.field.kind = TemplateFieldKind::Text;
      step.field.textWidth = static_cast<int>(end - at);
      step.fieldEnd = end;
    } else {
      continue;
    }
    step.fieldBegin = at;
    step.hasField = true;
    return step;
  }
  step.fieldBegin = step.fieldEnd = length;
  return step;
}

void PreparedTemplate::Prepare(const char* text) {
  length_ = std::min(std::strlen(text), kCapacity);
  std::memcpy(text_, text, length_);
  fieldCount_ = 0;
  numbersInOnePiece_ = std::find_if(text_, text_ + length_, [](char c) { return c == '\r' || c == '\n'; }) ==
                       text_ + length_;
  std::size_t at = 0;
  for (;;) {
    steps_[fieldCount_] = ScanTemplate(text_, length_, at);
    const TemplateStep& step = steps_[fieldCount_];
    if (!step.hasField) return;
    // A numeric field prints its places, a "%", a sign and an exponent
    // of up to five chars at most: 8 past its own width.
    const NumericField& numeric = step.field.numeric;
    if (step.field.kind != TemplateFieldKind::Numeric ||
        static_cast<std::size_t>(numeric.intPlaces + numeric.fracPlaces) + 8 > kNumberRoom)
      numbersInOnePiece_ = false;
    at = step.fieldEnd;
    ++fieldCount_;
  }
}
