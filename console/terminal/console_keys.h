#pragma once
// The keyboard of a Windows console: its key events, read with
// ReadConsoleInputW, as PC keys (console_key_events.h). Letters arrive
// with their case inverted, as with the Caps Lock the program switches on.
// A change of the window's size among the events is noted for the
// presenter, which draws the page afresh before the next wait.
#include "console/input/key_source.h"
#include "console/terminal/console_key_events.h"

class ConsoleKeys final : public KeySource {
 public:
  // console: the console input handle (a HANDLE) in raw mode.
  explicit ConsoleKeys(void* console) : console_(console) {}

  bool ReadKey(Key& key) override;
  bool KeyWaiting() override;
  void DiscardTypeAhead() override;


 private:
  static constexpr int kRingSize = 64;
  static constexpr int kRecordsAtOnce = 8;

  // Reads the events waiting, or waits for at least one when wait; their
  // keys go into the ring while it has room, the rest stay in the console.
  // Whether any event was read.
  bool Fill(bool wait);
  void Push(Key key);

  void* console_;
  ConsoleKeyEvents events_;
  Key ring_[kRingSize];
  int head_ = 0;
  int count_ = 0;
};
