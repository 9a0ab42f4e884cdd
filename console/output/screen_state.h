#pragma once
// The screen's settings for the whole run.
#include <cstdint>

struct ScreenState {
  // The colours as the cells take them: blink, background mod 8 and
  // foreground, as the last SetColours made them.
  std::uint8_t textAttribute = 0x07;
  bool keyLineOn = false;
  bool activated = false;
};
