#include "session/session_state.h"

#include <cassert>

const GasRecord& GasTable::Row(int number) const {
  assert(number >= 1 && number <= kRows);
  return rows[number];
}

GasRecord& GasTable::Row(int number) {
  assert(number >= 1 && number <= kRows);
  return rows[number];
}
