#pragma once
// The screen's settings for the whole run.
#include <cstdint>

struct ScreenState {
  int foreground = 7;   // 0..31; 16 and above blink
  int background = 0;   // 0..15; only mod 8 reaches the cells
  int border = 0;       // 0..15; range-tested and kept, a terminal has none
  std::uint8_t textAttribute = 0x07;
  bool keyLineOn = false;
  bool activated = false;
};
