#include "console/terminal/key_decoder.h"

#include <cassert>
#include <cstring>

#include "console/terminal/terminal_charset.h"

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr Key kEscKey{kEsc, 0};
constexpr Key kUnknownKey{0, scan::kUnknown};

struct BuiltIn {
  const char* bytes;  // after the ESC
  Key key;
};

// The common forms, for terminals whose entry lacks them or sends the other
// form than the entry says (the cursor keys change with keypad-transmit
// mode, which this program never sets).
constexpr BuiltIn kBuiltIn[] = {
    // Cursor keys, normal and application mode.
    {"[A", ExtendedKey(scan::kUp)},
    {"[B", ExtendedKey(scan::kDown)},
    {"[C", ExtendedKey(scan::kRight)},
    {"[D", ExtendedKey(scan::kLeft)},
    {"OA", ExtendedKey(scan::kUp)},
    {"OB", ExtendedKey(scan::kDown)},
    {"OC", ExtendedKey(scan::kRight)},
    {"OD", ExtendedKey(scan::kLeft)},
    // Home and End in their four spellings (7~ and 8~ are rxvt's).
    {"[H", ExtendedKey(scan::kHome)},
    {"[F", ExtendedKey(scan::kEnd)},
    {"OH", ExtendedKey(scan::kHome)},
    {"OF", ExtendedKey(scan::kEnd)},
    {"[1~", ExtendedKey(scan::kHome)},
    {"[4~", ExtendedKey(scan::kEnd)},
    {"[7~", ExtendedKey(scan::kHome)},
    {"[8~", ExtendedKey(scan::kEnd)},
    {"[2~", ExtendedKey(scan::kIns)},
    {"[3~", ExtendedKey(scan::kDel)},
    {"[5~", ExtendedKey(KeyDecoder::kScanPgUp)},
    {"[6~", ExtendedKey(KeyDecoder::kScanPgDn)},
    {"[Z", ExtendedKey(KeyDecoder::kScanShiftTab)},
    // Ctrl with the cursor block, xterm style.
    {"[1;5D", ExtendedKey(scan::kCtrlLeft)},
    {"[1;5C", ExtendedKey(scan::kCtrlRight)},
    {"[1;5F", ExtendedKey(scan::kCtrlEnd)},
    {"[1;5H", ExtendedKey(scan::kCtrlHome)},
    {"[6;5~", ExtendedKey(scan::kCtrlPgDn)},
    {"[5;5~", ExtendedKey(KeyDecoder::kScanCtrlPgUp)},
    // The same, rxvt style.
    {"Od", ExtendedKey(scan::kCtrlLeft)},
    {"Oc", ExtendedKey(scan::kCtrlRight)},
    {"[8^", ExtendedKey(scan::kCtrlEnd)},
    {"[7^", ExtendedKey(scan::kCtrlHome)},
    {"[6^", ExtendedKey(scan::kCtrlPgDn)},
    {"[5^", ExtendedKey(KeyDecoder::kScanCtrlPgUp)},
    // Function keys: xterm's SS3 F1-F4, the VT220 numbers, and the Linux
    // console's F1-F5.
    {"OP", ExtendedKey(scan::kF1)},
    {"OQ", ExtendedKey(scan::kF1 + 1)},
    {"OR", ExtendedKey(scan::kF1 + 2)},
    {"OS", ExtendedKey(scan::kF1 + 3)},
    {"[11~", ExtendedKey(scan::kF1)},
    {"[12~", ExtendedKey(scan::kF1 + 1)},
    {"[13~", ExtendedKey(scan::kF1 + 2)},
    {"[14~", ExtendedKey(scan::kF1 + 3)},
    {"[15~", ExtendedKey(scan::kF1 + 4)},
    {"[17~", ExtendedKey(scan::kF1 + 5)},
    {"[18~", ExtendedKey(scan::kF1 + 6)},
    {"[19~", ExtendedKey(scan::kF1 + 7)},
    {"[20~", ExtendedKey(scan::kF1 + 8)},
    {"[21~", ExtendedKey(scan::kF10)},
    {"[23~", ExtendedKey(scan::kF11)},
    {"[24~", ExtendedKey(scan::kF12)},
    {"[[A", ExtendedKey(scan::kF1)},
    {"[[B", ExtendedKey(scan::kF1 + 1)},
    {"[[C", ExtendedKey(scan::kF1 + 2)},
    {"[[D", ExtendedKey(scan::kF1 + 3)},
    {"[[E", ExtendedKey(scan::kF1 + 4)},
};

bool IsCsiFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
// Parameter (0x30..0x3F) and intermediate (0x20..0x2F) bytes.
bool IsCsiBody(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

KeyDecoder::KeyDecoder(bool utf8) : utf8_(utf8) {
  char sequence[kMaxSequence + 1];
  for (const BuiltIn& builtIn : kBuiltIn) {
    sequence[0] = static_cast<char>(kEsc);
    std::strcpy(sequence + 1, builtIn.bytes);
    const bool added = AddSequence(sequence, builtIn.key);
    assert(added);
    (void)added;
  }
}

bool KeyDecoder::AddSequence(const char* bytes, Key key) {
  const std::size_t length = std::strlen(bytes);
  if (length < 2 || length > static_cast<std::size_t>(kMaxSequence) || bytes[0] != kEsc) return false;
  for (int index = 0; index < entryCount_; ++index) {
    Entry& entry = entries_[index];
    if (entry.length == length && std::memcmp(entry.bytes, bytes, length) == 0) {
      entry.key = key;
      return true;
    }
  }
  if (entryCount_ == kMaxEntries) return false;
  Entry& entry = entries_[entryCount_++];
  std::memcpy(entry.bytes, bytes, length);
  entry.length = static_cast<std::uint8_t>(length);
  entry.key = key;
  return true;
}

void KeyDecoder::Match(bool& whole, Key& key, bool& longer) const {
  whole = false;
  longer = false;
  for (int index = 0; index < entryCount_; ++index) {
    const Entry& entry = entries_[index];
    if (entry.length < heldLength_ || std::memcmp(entry.bytes, held_, heldLength_) != 0) continue;
    if (entry.length == heldLength_) {
      whole = true;
      key = entry.key;
    } else {
      longer = true;
    }
  }
}

Key KeyDecoder::PlainKey(std::uint8_t byte) const {
  if (byte == 0) return kCtrlAt;
  if (byte == 127) return kBackspace;
  return Key{byte, 0};
}

int KeyDecoder::Feed(std::uint8_t byte, Key* keys) {
  if (utf8Needed_ > 0) return FeedUtf8(byte, keys);
  if (heldLength_ > 0) return FeedEscape(byte, keys);
  return FeedFresh(byte, keys);
}

int KeyDecoder::Replay(const std::uint8_t* bytes, int count, Key* keys) {
  int produced = 0;
  for (int index = 0; index < count; ++index) produced += Feed(bytes[index], keys + produced);
  return produced;
}

int KeyDecoder::FeedFresh(std::uint8_t byte, Key* keys) {
  if (byte == kEsc) {
    held_[0] = byte;
    heldLength_ = 1;
    matchedLength_ = 0;
    return 0;
  }
  if (byte < 0x80) {
    keys[0] = PlainKey(byte);
    return 1;
  }
  if (!utf8_) {
    const int character = byte >= 0xA0 ? PcCharacterFor(byte) : -1;
    keys[0] = character < 0 ? kUnknownKey : Key{static_cast<std::uint8_t>(character), 0};
    return 1;
  }
  if (byte >= 0xC2 && byte <= 0xDF) {
    utf8Needed_ = 1;
    utf8Value_ = byte & 0x1F;
    utf8Least_ = 0x80;
  } else if (byte >= 0xE0 && byte <= 0xEF) {
    utf8Needed_ = 2;
    utf8Value_ = byte & 0x0F;
    utf8Least_ = 0x800;
  } else if (byte >= 0xF0 && byte <= 0xF4) {
    utf8Needed_ = 3;
    utf8Value_ = byte & 0x07;
    utf8Least_ = 0x10000;
  } else {
    keys[0] = kUnknownKey;  // a stray continuation byte or no lead at all
    return 1;
  }
  return 0;
}

int KeyDecoder::FeedUtf8(std::uint8_t byte, Key* keys) {
  if ((byte & 0xC0) != 0x80) {
    utf8Needed_ = 0;
    utf8Unknown_ = false;
    keys[0] = kUnknownKey;
    return 1 + Feed(byte, keys + 1);
  }
  utf8Value_ = (utf8Value_ << 6) | (byte & 0x3F);
  if (--utf8Needed_ > 0) return 0;
  const bool unknown = utf8Unknown_;
  utf8Unknown_ = false;
  const int character = !unknown && utf8Value_ >= utf8Least_ ? PcCharacterFor(utf8Value_) : -1;
  keys[0] = character < 0 ? kUnknownKey : Key{static_cast<std::uint8_t>(character), 0};
  return 1;
}

int KeyDecoder::FeedEscape(std::uint8_t byte, Key* keys) {
  if (heldLength_ == kMaxSequence) {
    // Longer than any key sends. A CSI or SS3 is still consumed to its end,
    // so that none of its bytes passes for typing.
    const bool controlSequence = held_[1] == '[' || held_[1] == 'O';
    if (controlSequence && IsCsiBody(byte)) return 0;
    heldLength_ = 0;
    keys[0] = kUnknownKey;
    if (controlSequence && IsCsiFinal(byte)) return 1;
    return 1 + Feed(byte, keys + 1);
  }
  held_[heldLength_++] = byte;

  bool whole = false;
  bool longer = false;
  Key key{};
  Match(whole, key, longer);
  if (whole) {
    matchedLength_ = heldLength_;
    matchedKey_ = key;
  }
  if (longer) return 0;
  if (whole) {
    heldLength_ = 0;
    keys[0] = key;
    return 1;
  }

  // Past the table. A shorter entry matched on the way: it was the key, and
  // the bytes after it count afresh.
  std::uint8_t rest[kMaxSequence];
  if (matchedLength_ > 0) {
    const int restLength = heldLength_ - matchedLength_;
    std::memcpy(rest, held_ + matchedLength_, restLength);
    heldLength_ = 0;
    keys[0] = matchedKey_;
    return 1 + Replay(rest, restLength, keys + 1);
  }

  const std::uint8_t introducer = held_[1];
  if (introducer == '[' || introducer == 'O') {
    if (heldLength_ == 2 || IsCsiBody(byte)) return 0;
    if (IsCsiFinal(byte)) {
      heldLength_ = 0;
      keys[0] = kUnknownKey;
      return 1;
    }
    // A control or 8-bit byte cannot be inside: the sequence ended before it.
    heldLength_ = 0;
    keys[0] = kUnknownKey;
    return 1 + Feed(byte, keys + 1);
  }

  // ESC ESC: Esc pressed twice; the second counts afresh.
  if (held_[1] == kEsc) {
    const int restLength = heldLength_ - 1;
    std::memcpy(rest, held_ + 1, restLength);
    heldLength_ = 0;
    keys[0] = kEscKey;
    return 1 + Replay(rest, restLength, keys + 1);
  }

  // ESC and a byte that starts no sequence, within the lone-Esc time: a key
  // pressed with Alt. On the PC that is an extended key of its own, which
  // the editor has no action for: one unknown key, the byte (or the whole
  // UTF-8 character) taken with it.
  const std::uint8_t second = held_[1];
  const int restLength = heldLength_ - 2;
  std::memcpy(rest, held_ + 2, restLength);
  heldLength_ = 0;
  if (utf8_ && restLength == 0 && second >= 0xC2 && second <= 0xF4) {
    FeedFresh(second, keys);
    utf8Unknown_ = true;
    return 0;
  }
  keys[0] = kUnknownKey;
  return 1 + Replay(rest, restLength, keys + 1);
}

int KeyDecoder::Expire(Key* keys) {
  if (utf8Needed_ > 0) {
    utf8Needed_ = 0;
    utf8Unknown_ = false;
    keys[0] = kUnknownKey;
    return 1;
  }
  if (heldLength_ == 0) return 0;
  if (heldLength_ == 1) {
    heldLength_ = 0;
    keys[0] = kEscKey;
    return 1;
  }
  if (matchedLength_ > 0) {
    std::uint8_t rest[kMaxSequence];
    const int restLength = heldLength_ - matchedLength_;
    std::memcpy(rest, held_ + matchedLength_, restLength);
    heldLength_ = 0;
    keys[0] = matchedKey_;
    int produced = 1 + Replay(rest, restLength, keys + 1);
    produced += Expire(keys + produced);
    return produced;
  }
  heldLength_ = 0;
  keys[0] = kUnknownKey;
  return 1;
}
