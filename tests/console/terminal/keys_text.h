#pragma once
// Keys as the key tests' failures show them: (character,scan code) each,
// in hex.
#include <cstdio>
#include <string>
#include <vector>

#include "console/input/key_source.h"

inline std::string Show(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    char one[24];
    std::snprintf(one, sizeof one, "(%02X,%02X)", key.character, key.scanCode);
    text += one;
  }
  return text.empty() ? "(none)" : text;
}
