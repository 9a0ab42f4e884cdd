/*
 * Reads items in order from a list of records, moving the position only after an item and its
 * terminator have both been accepted.
 */
#include "console/input/data_records.h"

#include <cstring>

#include "console/base/errors.h"

DataRecords::DataRecords(const char* const* records, int count) : records_(records), count_(count) {}

void DataRecords::ReadItem(ItemKind kind, Real& number, Text& text) {
  if (record_ >= count_) RaiseError(kErrorOutOfData);
  const char* chars = records_[record_];
  ScanPosition at{chars, std::strlen(chars), offset_};
  const int error = ScanItem(at, kind, number, text);
  if (error != 0) RaiseError(error);
  switch (ScanTerminator(at)) {
    case Terminator::Comma:
      // After "5," offset_ is 2, the record's end, so the next read scans an empty item there
      // before moving to the next record.
      offset_ = at.next;
      break;
    case Terminator::End:
      ++record_;
      offset_ = 0;
      break;
    case Terminator::Other:
      RaiseError(kErrorSyntax);
  }
}

void DataRecords::ReadDataText(Text& target) {
  // A local, since ScanItem may fill it before the terminator is rejected.
  Text text;
  Real unused = 0.0f;
  ReadItem(ItemKind::TextItem, unused, text);
  target = text;
}

void DataRecords::ReadDataReal(Real& target) {
  Text unused;
  Real number = 0.0f;
  ReadItem(ItemKind::RealItem, number, unused);
  target = number;
}
