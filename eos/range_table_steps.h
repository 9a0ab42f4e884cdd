#pragma once
// The steps of a range table that both its row paths take: whether a
// temperature is still due, and the next row's temperature.
#include "session/session_state.h"

inline bool Due(const SessionState& s, Real temperature) {
  return s.RangeStep >= 0 ? Load(temperature) <= Load(s.RangeLimit) : Load(temperature) >= Load(s.RangeLimit);
}

template <class Check>
Real NextTemperature(const SessionState& s, Real temperature) {
  return Check::Store(Load(temperature) + Load(s.RangeStep));
}
