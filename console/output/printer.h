#pragma once
// The three print operations of the dialogue. A plain line is a run of
// items, each moved to a new row first when it would not fit on the rest
// of the current one. A template line fills the template's fields with
// its items, in order, with the literal text around them.
#include <cstddef>

#include "console/output/console_writer.h"
#include "console/output/print_template.h"
#include "console/number/real_arithmetic.h"
#include "console/number/text.h"

enum class ItemEnd { Continue, EndLine };

class Printer {
 public:
  explicit Printer(ConsoleWriter& writer) : writer_(writer) {}

  // Plain mode: the text itself. Template mode: the pending text field.
  void PrintString(const char* text, std::size_t length, ItemEnd end);
  void PrintString(const char* text, ItemEnd end);
  void PrintString(const Text& text, ItemEnd end);
  // Plain mode: the free number format. Template mode: the pending numeric field.
  void PrintNumber(Real value, ItemEnd end);
  // Enters template mode with a copy of the template; nothing is written yet.
  void BeginTemplateLine(const char* templateText);

 private:
  static constexpr std::size_t kTemplateCapacity = 255;
  // Wide enough for any field of a template that fits the template buffer,
  // with its "%" marker and exponent.
  static constexpr std::size_t kItemCapacity = 512;

  void PrintPlain(const char* text, std::size_t length, ItemEnd end);
  // Makes sure a field is pending; raises "Illegal function call" when the
  // template has none.
  const TemplateField& PendingField(TemplateFieldKind itemKind);
  void FinishTemplateItem(const char* text, std::size_t length, ItemEnd end);
  void WriteTemplate(std::size_t begin, std::size_t end);

  ConsoleWriter& writer_;
  bool templateMode_ = false;
  char template_[kTemplateCapacity] = {};
  std::size_t templateLength_ = 0;
  std::size_t scan_ = 0;
  bool fieldPending_ = false;
  TemplateField pending_;
  char item_[kItemCapacity] = {};
};
