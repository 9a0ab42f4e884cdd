#include "console/output/printer.h"

#include <algorithm>
#include <cstring>

#include "console/number/errors.h"

void Printer::PrintString(const char* text, std::size_t length, ItemEnd end) {
  if (!templateMode_) {
    PrintPlain(text, length, end);
    return;
  }
  const TemplateField& field = PendingField(TemplateFieldKind::Text);
  const std::size_t width = FormatTextField(text, length, field.textWidth, item_);
  FinishTemplateItem(item_, width, end);
}

void Printer::PrintString(const char* text, ItemEnd end) { PrintString(text, std::strlen(text), end); }

void Printer::PrintString(const Text& text, ItemEnd end) { PrintString(text.data(), text.size(), end); }

void Printer::PrintNumber(Real value, ItemEnd end) {
  if (!templateMode_) {
    char number[16];
    PrintPlain(number, FreeNumberText(value, number), end);
    return;
  }
  const TemplateField& field = PendingField(TemplateFieldKind::Numeric);
  const std::size_t length = FormatNumericField(value, field.numeric, item_, kItemCapacity);
  FinishTemplateItem(item_, length, end);
}

void Printer::BeginTemplateLine(const char* templateText) {
  templateLength_ = std::min(std::strlen(templateText), kTemplateCapacity);
  std::memcpy(template_, templateText, templateLength_);
  templateMode_ = true;
  scan_ = 0;
  fieldPending_ = false;
}

void Printer::PrintPlain(const char* text, std::size_t length, ItemEnd end) {
  // An item is never split to fill the end of a row; one longer than a
  // whole row starts where the cursor is and wraps.
  const int column = writer_.CurrentColumn();
  const int room = writer_.LineWidth() - column;
  if (column > 0 && (room < 0 || length > static_cast<std::size_t>(room))) writer_.LineEnd();
  writer_.WriteText(text, length);
  if (end == ItemEnd::EndLine) writer_.LineEnd();
}

const TemplateField& Printer::PendingField(TemplateFieldKind itemKind) {
  if (!fieldPending_) {
    const TemplateStep step = ScanTemplate(template_, templateLength_, 0);
    if (!step.hasField) {
      templateMode_ = false;
      RaiseError(kErrorIllegalFunctionCall);
    }
    WriteTemplate(0, step.fieldBegin);
    pending_ = step.field;
    scan_ = step.fieldEnd;
    fieldPending_ = true;
  }
  if (pending_.kind != itemKind) {
    templateMode_ = false;
    RaiseError(kErrorTypeMismatch);
  }
  return pending_;
}

void Printer::FinishTemplateItem(const char* text, std::size_t length, ItemEnd end) {
  // Template output gets no fit check: it wraps where the row ends.
  writer_.WriteText(text, length);
  const TemplateStep step = ScanTemplate(template_, templateLength_, scan_);
  WriteTemplate(scan_, step.fieldBegin);
  fieldPending_ = step.hasField;
  pending_ = step.field;
  scan_ = step.fieldEnd;
  if (end == ItemEnd::EndLine) {
    writer_.LineEnd();
    templateMode_ = false;
  }
}

void Printer::WriteTemplate(std::size_t begin, std::size_t end) {
  if (end > begin) writer_.WriteText(template_ + begin, end - begin);
}
