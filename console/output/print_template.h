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

// A template parsed once, for a template line printed many times over (the
// rows of a table): its text and every step of the scan, in order. Step i
// runs from the end of field i-1 (the start for i = 0); the step after the
// last field has none and runs to the end.
class PreparedTemplate {
 public:
  // Longer templates are cut to this many characters.
  static constexpr std::size_t kCapacity = 255;

  PreparedTemplate() = default;
  explicit PreparedTemplate(const char* text) { Prepare(text); }
  void Prepare(const char* text);

  const char* Text() const { return text_; }
  std::size_t Length() const { return length_; }
  std::size_t FieldCount() const { return fieldCount_; }
  // 0 <= i <= FieldCount().
  const TemplateStep& Step(std::size_t i) const { return steps_[i]; }
  // A row of numbers only, written in one piece: every field numeric and
  // at most kNumberRoom chars when printed, no line end in the text.
  static constexpr std::size_t kNumberRoom = 64;
  bool NumbersInOnePiece() const { return numbersInOnePiece_; }
  // The most a line of it can take: its text and each field's room.
  std::size_t LineBound() const { return length_ + fieldCount_ * kNumberRoom; }

 private:
  char text_[kCapacity] = {};
  std::size_t length_ = 0;
  std::size_t fieldCount_ = 0;
  bool numbersInOnePiece_ = false;
  // Every field takes at least one character, so kCapacity fields and the
  // closing step always fit.
  TemplateStep steps_[kCapacity + 1];
};
