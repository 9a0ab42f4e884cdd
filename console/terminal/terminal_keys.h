#pragma once
// The keyboard: keys typed at the terminal, read from its descriptor in
// raw mode and decoded into PC keys. Letters arrive with their case
// inverted, as with the Caps Lock the program switches on.
#include <cstdint>

#include "console/terminal/key_decoder.h"
#include "console/input/key_source.h"

// Adds the key strings of the terminfo entry name (nullptr: $TERM) to the
// decoder: kcub1 kcuf1 kcuu1 kcud1 khome kend kich1 kdch1 kLFT5 kRIT5
// kHOM5 kEND5 kNXT5 kf1..kf12. False when there is no such entry.
bool AddTerminfoKeys(KeyDecoder& decoder, const char* name, int fd);

// How long a lone ESC waits for the next byte of a sequence, from the
// ESCDELAY value (milliseconds, as curses programs read it): the default
// for an unset, empty or malformed value. 100 ms holds an arrow key
// together over a remote login, and a lone Esc still acts at once.
inline constexpr int kDefaultEscapeDelay = 100;
int EscapeDelay(const char* value);

class TerminalKeys final : public KeySource {
 public:
  // Reads fd, with the terminfo keys of terminalName (nullptr: $TERM).
  // Before every wait for a key the pending output goes out
  // (SetPendingOutput).
  explicit TerminalKeys(int fd, const char* terminalName = nullptr, bool utf8 = true);
  // With a decoder given whole (tests).
  TerminalKeys(int fd, const KeyDecoder& decoder);

  bool ReadKey(Key& key) override;
  bool KeyWaiting() override;
  void DiscardTypeAhead() override;


  // Caps Lock is on from the start, as the program sets it; a test seam
  // turns it off.
  void SetCapsLockForTests(bool on) { capsLock_ = on; }
  void SetEscapeDelay(int milliseconds) { escapeDelay_ = milliseconds; }
  // The first count bytes to come were typed before raw mode, under the
  // cooked settings that turned Enter into a line feed: a line feed among
  // them is Enter.
  void SetTypedBeforeStart(int count) { cookedBytes_ = count; }

 private:
  static constexpr int kRingSize = 64;

  // Decodes bytes already read while the ring has room.
  void DecodeBuffered();
  // Reads one byte when one comes within the timeout (as poll's); settle:
  // when none comes, a held sequence is taken as it is. Whether a byte
  // came; at the end of input ended_ is set and what is held is settled.
  bool Fill(int timeoutMilliseconds, bool settle);
  void Push(Key key);
  Key Pop();
  int Free() const { return kRingSize - count_; }

  int fd_;
  KeyDecoder decoder_;
  bool capsLock_ = true;
  bool ended_ = false;
  int escapeDelay_ = kDefaultEscapeDelay;
  int cookedBytes_ = 0;

  Key ring_[kRingSize];
  int head_ = 0;
  int count_ = 0;

  // The byte read last, while the ring had no room to decode it.
  std::uint8_t byte_ = 0;
  bool byteRead_ = false;
};
