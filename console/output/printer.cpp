#include "console/output/printer.h"

#include <cstring>

#include "console/base/errors.h"

void Printer::PrintString(const char* text, std::size_t length, ItemEnd end) {
  if (template_ == nullptr) {
    PrintPlain(text, length, end);
    return;
  }
  const TemplateField& field = PendingField(TemplateFieldKind::Text);
  // A text field is never wider than its template.
  const std::size_t width = FormatTextField(text, length, field.textWidth, piece_ + pieceUsed_);
  FinishTemplateItem(pieceUsed_ + width, end);
}

void Printer::PrintString(const char* text, ItemEnd end) { PrintString(text, std::strlen(text), end); }

void Printer::PrintString(const Text& text, ItemEnd end) { PrintString(text.data(), text.size(), end); }

void Printer::PrintNumber(Real value, ItemEnd end) {
  if (template_ == nullptr) {
    char number[16];
    PrintPlain(number, FreeNumberText(value, number), end);
    return;
  }
  const TemplateField& field = PendingField(TemplateFieldKind::Numeric);
  const std::size_t length = FormatNumericField(value, field.numeric, piece_ + pieceUsed_, kItemCapacity);
  FinishTemplateItem(pieceUsed_ + length, end);
}

void Printer::PrintNumbers(const Real* values, std::size_t count) {
  if (PrintNumbersInPlace(values, count)) return;
  // Together only in template mode, where no fit check looks at the column
  // between the items.
  batching_ = template_ != nullptr;
  for (std::size_t i = 0; i < count; ++i) {
    if (batching_ && pieceUsed_ > kPieceCapacity) FlushPiece();
    PrintNumber(values[i], i + 1 == count ? ItemEnd::EndLine : ItemEnd::Continue);
  }
  batching_ = false;
  FlushPiece();
}

void Printer::BeginTemplateLine(const char* templateText) {
  own_.Prepare(templateText);
  BeginTemplateLine(own_);
}

void Printer::BeginTemplateLine(const PreparedTemplate& prepared) {
  template_ = &prepared;
  field_ = 0;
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
    // The first field, or the template over again after its last.
    if (template_->FieldCount() == 0) {
      template_ = nullptr;
      batching_ = false;
      FlushPiece();
      RaiseError(kErrorIllegalFunctionCall);
    }
    field_ = 0;
    fieldPending_ = true;
    pieceUsed_ = AppendTemplate(pieceUsed_, 0, template_->Step(0).fieldBegin);
  }
  const TemplateField& field = template_->Step(field_).field;
  if (field.kind != itemKind) {
    template_ = nullptr;
    batching_ = false;
    FlushPiece();
    RaiseError(kErrorTypeMismatch);
  }
  return field;
}

void Printer::FinishTemplateItem(std::size_t used, ItemEnd end) {
  // Template output gets no fit check: it wraps where the row ends.
  const std::size_t literalBegin = template_->Step(field_).fieldEnd;
  ++field_;
  used = AppendTemplate(used, literalBegin, template_->Step(field_).fieldBegin);
  fieldPending_ = field_ < template_->FieldCount();
  if (end == ItemEnd::EndLine) {
    piece_[used++] = '\r';  // the writer's line end
    template_ = nullptr;
  }
  pieceUsed_ = used;
  if (!batching_) FlushPiece();
}

void Printer::FlushPiece() {
  if (pieceUsed_ > 0) writer_.WriteText(piece_, pieceUsed_);
  pieceUsed_ = 0;
}

std::size_t Printer::AppendTemplate(std::size_t used, std::size_t begin, std::size_t end) {
  if (end > begin) std::memcpy(piece_ + used, template_->Text() + begin, end - begin);
  return used + (end - begin);
}
