#pragma once
// The three print operations of the dialogue. A plain line is a run of
// items, each moved to a new row first when it would not fit on the rest
// of the current one. A template line fills the template's fields with
// its items, in order, with the literal text around them.
#include <cstddef>

#include "console/output/console_writer.h"
#include "console/output/print_template.h"
#include "console/number/real_arithmetic.h"
#include "console/base/text.h"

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
  // The values as successive number items, the last ending the line: the
  // same as PrintNumber for each, but in template mode they reach the
  // writer together.
  void PrintNumbers(const Real* values, std::size_t count);
  // Enters template mode with a copy of the template; nothing is written yet.
  void BeginTemplateLine(const char* templateText);
  // The same with a template parsed beforehand, which must outlive the line.
  void BeginTemplateLine(const PreparedTemplate& prepared);

 private:
  // Wide enough for any field of a template that fits the template buffer,
  // with its "%" marker and exponent.
  static constexpr std::size_t kItemCapacity = 512;
  // A template item goes to the writer in one piece: the literal text
  // before its field (first field only), the item, the literal text up to
  // the next field and the line end. The two literal runs are disjoint
  // parts of the template. PrintNumbers gathers several: the piece buffer
  // holds one more item past kPieceCapacity.
  static constexpr std::size_t kPieceCapacity = PreparedTemplate::kCapacity + kItemCapacity + 1;

  void PrintPlain(const char* text, std::size_t length, ItemEnd end);
  // A whole line of numbers written in place in the output; false when it
  // must go the usual way.
  bool PrintNumbersInPlace(const Real* values, std::size_t count);
  // Makes sure a field is pending, its leading literal text in the piece;
  // raises "Illegal function call" when the template has none, "Type
  // mismatch" (after writing that text) when the item is of the other kind.
  const TemplateField& PendingField(TemplateFieldKind itemKind);
  // The item has been formatted into the piece after `used` chars.
  void FinishTemplateItem(std::size_t used, ItemEnd end);
  void FlushPiece();
  std::size_t AppendTemplate(std::size_t used, std::size_t begin, std::size_t end);

  ConsoleWriter& writer_;
  const PreparedTemplate* template_ = nullptr;  // template mode while set
  PreparedTemplate own_;                        // the copy of a template given as text
  std::size_t field_ = 0;                       // the step of the pending field
  bool fieldPending_ = false;
  std::size_t pieceUsed_ = 0;                   // what waits in the piece
  bool batching_ = false;                       // in PrintNumbers
  char piece_[2 * kPieceCapacity] = {};
};
