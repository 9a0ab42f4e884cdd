#pragma once
// The DataPosition over a fixed list of records, read item by item with the
// same item rules as a typed line. It only moves forward; every error here
// is fatal.
#include "console/input/item_scanner.h"
#include "console/number/real_arithmetic.h"
#include "console/base/text.h"

class DataRecords {
 public:
  // records: count texts, each ending in a zero byte; they must outlive this.
  DataRecords(const char* const* records, int count);

  // Each reads the next item into the target, or raises kErrorOutOfData,
  // kErrorSyntax (an item not followed by a comma or the record's end),
  // kErrorOverflow or kErrorTypeMismatch. The target changes only on success.
  void ReadDataText(Text& target);
  void ReadDataReal(Real& target);

 private:
  void ReadItem(ItemKind kind, Real& number, Text& text);

  const char* const* records_;
  int count_;
  int record_ = 0;           // the record DataPosition stands in
  std::size_t offset_ = 0;   // and the place in its text
};
