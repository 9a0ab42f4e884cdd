#pragma once
// Turns the bytes a terminal sends for its keys into the (character, scan
// code) pairs of the PC keyboard. Pure: bytes in, keys out, no terminal and
// no clock. Whoever reads the terminal calls Expire when nothing followed a
// held sequence within the lone-Esc time.
//
// What comes out:
// - A sequence of the table (built-in forms, merged with the terminal's own
//   key strings): that key. Terminal strings win over built-in ones.
// - Another escape sequence: one unknown key (scan::kUnknown), all of its
//   bytes consumed. A CSI (ESC [) runs through its parameter and
//   intermediate bytes to its final byte as ECMA-48 has it; an SS3 (ESC O)
//   likewise, usually one byte. A control byte inside ends it early and
//   counts afresh.
// - ESC followed by a byte that starts no sequence (a key pressed with Alt:
//   a letter, a digit, Enter, Backspace): one unknown key that takes that
//   byte, or the whole UTF-8 character it begins. ESC ESC: the Esc key, and
//   the second ESC counts afresh. ESC with nothing after it, once Expire is
//   called: the Esc key.
// - Byte 127, the Backspace key of today's terminals: the PC Backspace key
//   (8). Byte 0 (Ctrl-Space): the PC's Ctrl-@, character 0 with scan code 3,
//   so that it can never pass for Ctrl-Break (0, 0).
// - Other bytes below 128: that character, scan code 0.
// - Bytes from 128 on, UTF-8: a character the PC set has (code page 437,
//   so é gives 0x82) comes out as its PC byte; any other character, and any
//   malformed sequence, is one unknown key. Latin-1: a byte 0xA0..0xFF
//   whose character the PC set has gives that PC byte; others are unknown.
#include <cstdint>

#include "console/input/key_source.h"

class KeyDecoder {
 public:
  static constexpr int kMaxSequence = 16;
  static constexpr int kMaxEntries = 160;
  // Keys one byte can complete, at worst: a held table match and each of
  // the bytes held after it, counted afresh.
  static constexpr int kMaxKeysPerFeed = kMaxSequence + 1;

  // PC scan codes of keys the editor has no action for; they beep as any
  // other extended key does, but keep their own codes.
  static constexpr std::uint8_t kScanShiftTab = 0x0F;
  static constexpr std::uint8_t kScanPgUp = 0x49;
  static constexpr std::uint8_t kScanPgDn = 0x51;
  static constexpr std::uint8_t kScanCtrlPgUp = 0x84;
  // What the PC gives for Backspace and for Ctrl-@.
  static constexpr Key kBackspace{8, 0x0E};
  static constexpr Key kCtrlAt{0, 0x03};

  explicit KeyDecoder(bool utf8 = true);

  // Adds or replaces a sequence. Only ESC and at least one more byte, at
  // most kMaxSequence bytes: a terminal string such as kcub1=^H would
  // otherwise take the Backspace key away. False when not taken.
  bool AddSequence(const char* bytes, Key key);

  // Feeds one byte; writes the keys it completes to keys (room for
  // kMaxKeysPerFeed) and returns how many.
  int Feed(std::uint8_t byte, Key* keys);
  // Nothing followed within the lone-Esc time: settles what is held.
  int Expire(Key* keys);
  // Whether bytes are held waiting for more.
  bool Holding() const { return heldLength_ > 0 || utf8Needed_ > 0; }
  void Reset() {
    heldLength_ = 0;
    utf8Needed_ = 0;
    utf8Unknown_ = false;
  }

 private:
  struct Entry {
    std::uint8_t bytes[kMaxSequence];
    std::uint8_t length;
    Key key;
  };

  int FeedFresh(std::uint8_t byte, Key* keys);
  int FeedEscape(std::uint8_t byte, Key* keys);
  int FeedUtf8(std::uint8_t byte, Key* keys);
  int Replay(const std::uint8_t* bytes, int count, Key* keys);
  Key PlainKey(std::uint8_t byte) const;
  // Whether the held bytes are a whole entry (its key in key) and whether
  // they begin a longer one.
  void Match(bool& whole, Key& key, bool& longer) const;

  bool utf8_;
  Entry entries_[kMaxEntries];
  int entryCount_ = 0;

  std::uint8_t held_[kMaxSequence];
  int heldLength_ = 0;
  // The longest whole entry among the held bytes, for a table where one
  // sequence begins another.
  int matchedLength_ = 0;
  Key matchedKey_{};
  int utf8Needed_ = 0;
  char32_t utf8Value_ = 0;
  char32_t utf8Least_ = 0;  // below this the sequence is overlong
  bool utf8Unknown_ = false;  // the character came with Alt
};
