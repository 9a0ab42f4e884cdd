// The key decoder against a model of its rules, on arbitrary bytes split
// anywhere by timeouts.
//
// Input: a flags byte (bit 0: the terminal speaks UTF-8, else Latin-1;
// bit 1: terminal key strings follow), then, with bit 1, a count byte and
// that many strings (mod 8), each a length byte (2 to 9 after the mod), that
// many bytes (the first taken as ESC, the others mapped into 0x20..0x7E) and
// a scan code byte. The rest is the typed stream: 0xFF 0xFF is a byte 0xFF,
// 0xFF and any other byte is a timeout (the reader's Expire) before that
// byte. The stream ends with a timeout.
//
// Between two timeouts the decoder has seen a whole burst of bytes, and
// after a timeout nothing is held, so each burst decodes on its own: the
// model decodes a burst knowing where it ends (the rules of key_decoder.h,
// written out again below from that description), the decoder gets it byte
// by byte with Expire at the end. The keys must be the same, one for one,
// and no call may give more than kMaxKeysPerFeed keys.
//
// The model's table is the decoder's built-in one, copied: if the two part,
// the first check below fails at once and names the entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/input/key_source.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_charset.h"

namespace {

constexpr std::uint8_t kEsc = 27;
constexpr Key kEscKey{kEsc, 0};
constexpr Key kUnknownKey{0, scan::kUnknown};
constexpr Key X(std::uint8_t scanCode) { return Key{0, scanCode}; }

struct Sequence {
  const char* bytes;  // after the ESC
  Key key;
};

// The built-in sequences, as the decoder documents them.
constexpr Sequence kBuiltIn[] = {
    {"[A", X(scan::kUp)},        {"[B", X(scan::kDown)},      {"[C", X(scan::kRight)},
    {"[D", X(scan::kLeft)},      {"OA", X(scan::kUp)},        {"OB", X(scan::kDown)},
    {"OC", X(scan::kRight)},     {"OD", X(scan::kLeft)},      {"[H", X(scan::kHome)},
    {"[F", X(scan::kEnd)},       {"OH", X(scan::kHome)},      {"OF", X(scan::kEnd)},
    {"[1~", X(scan::kHome)},     {"[4~", X(scan::kEnd)},      {"[7~", X(scan::kHome)},
    {"[8~", X(scan::kEnd)},      {"[2~", X(scan::kIns)},      {"[3~", X(scan::kDel)},
    {"[5~", X(KeyDecoder::kScanPgUp)},  {"[6~", X(KeyDecoder::kScanPgDn)},
    {"[Z", X(KeyDecoder::kScanShiftTab)},
    {"[1;5D", X(scan::kCtrlLeft)},  {"[1;5C", X(scan::kCtrlRight)}, {"[1;5F", X(scan::kCtrlEnd)},
    {"[1;5H", X(scan::kCtrlHome)},  {"[6;5~", X(scan::kCtrlPgDn)},
    {"[5;5~", X(KeyDecoder::kScanCtrlPgUp)},
    {"Od", X(scan::kCtrlLeft)},  {"Oc", X(scan::kCtrlRight)}, {"[8^", X(scan::kCtrlEnd)},
    {"[7^", X(scan::kCtrlHome)}, {"[6^", X(scan::kCtrlPgDn)},
    {"[5^", X(KeyDecoder::kScanCtrlPgUp)},
    {"OP", X(scan::kF1)},        {"OQ", X(scan::kF1 + 1)},    {"OR", X(scan::kF1 + 2)},
    {"OS", X(scan::kF1 + 3)},    {"[11~", X(scan::kF1)},      {"[12~", X(scan::kF1 + 1)},
    {"[13~", X(scan::kF1 + 2)},  {"[14~", X(scan::kF1 + 3)},  {"[15~", X(scan::kF1 + 4)},
    {"[17~", X(scan::kF1 + 5)},  {"[18~", X(scan::kF1 + 6)},  {"[19~", X(scan::kF1 + 7)},
    {"[20~", X(scan::kF1 + 8)},  {"[21~", X(scan::kF10)},     {"[23~", X(scan::kF11)},
    {"[24~", X(scan::kF12)},     {"[[A", X(scan::kF1)},       {"[[B", X(scan::kF1 + 1)},
    {"[[C", X(scan::kF1 + 2)},   {"[[D", X(scan::kF1 + 3)},   {"[[E", X(scan::kF1 + 4)},
};

bool Same(Key x, Key y) { return x.character == y.character && x.scanCode == y.scanCode; }

// The model's table: ESC and the bytes after it, terminal strings replacing
// built-in ones of the same bytes.
struct Table {
  struct Entry {
    std::uint8_t bytes[KeyDecoder::kMaxSequence];
    int length;
    Key key;
  };
  Entry entries[KeyDecoder::kMaxEntries];
  int count = 0;

  void Add(const std::uint8_t* bytes, int length, Key key) {
    for (int i = 0; i < count; ++i)
      if (entries[i].length == length && std::memcmp(entries[i].bytes, bytes, length) == 0) {
        entries[i].key = key;
        return;
      }
    Entry& entry = entries[count++];
    std::memcpy(entry.bytes, bytes, length);
    entry.length = length;
    entry.key = key;
  }
  // Whether some entry begins with these bytes; whether one is exactly them.
  bool Prefix(const std::uint8_t* bytes, int length) const {
    for (int i = 0; i < count; ++i)
      if (entries[i].length >= length && std::memcmp(entries[i].bytes, bytes, length) == 0) return true;
    return false;
  }
  bool Longer(const std::uint8_t* bytes, int length) const {
    for (int i = 0; i < count; ++i)
      if (entries[i].length > length && std::memcmp(entries[i].bytes, bytes, length) == 0) return true;
    return false;
  }
  const Entry* Whole(const std::uint8_t* bytes, int length) const {
    for (int i = 0; i < count; ++i)
      if (entries[i].length == length && std::memcmp(entries[i].bytes, bytes, length) == 0) return &entries[i];
    return nullptr;
  }
};

constexpr int kMaxKeys = 1 << 13;

struct Keys {
  Key keys[kMaxKeys];
  int count = 0;
  void Add(Key key) {
    if (count < kMaxKeys) keys[count] = key;
    ++count;
  }
};

bool IsContinuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }
bool IsCsiBody(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool IsCsiFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }

// A UTF-8 character from its lead at `at`: the position after it, and its
// key (unknown when malformed, overlong, cut by the burst's end, or not in
// the PC set).
int Utf8Character(const std::uint8_t* bytes, int at, int end, bool alt, Keys& out) {
  const std::uint8_t lead = bytes[at];
  int needed = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3, value = lead & 0x07, least = 0x10000;
  } else {
    out.Add(kUnknownKey);  // a stray continuation or no lead at all
    return at + 1;
  }
  int next = at + 1;
  for (int i = 0; i < needed; ++i, ++next) {
    if (next == end || !IsContinuation(bytes[next])) {
      out.Add(kUnknownKey);  // the byte that broke it counts afresh
      return next;
    }
    value = (value << 6) | (bytes[next] & 0x3F);
  }
  const int character = !alt && value >= least ? PcCharacterFor(value) : -1;
  out.Add(character < 0 ? kUnknownKey : Key{static_cast<std::uint8_t>(character), 0});
  return next;
}

// One burst, bytes[0..end), settled at its end.
void Model(const Table& table, bool utf8, const std::uint8_t* bytes, int end, Keys& out) {
  int at = 0;
  while (at < end) {
    const std::uint8_t byte = bytes[at];
    if (byte != kEsc) {
      if (byte < 0x80) {
        out.Add(byte == 0 ? KeyDecoder::kCtrlAt : byte == 127 ? KeyDecoder::kBackspace : Key{byte, 0});
        ++at;
      } else if (!utf8) {
        const int character = byte >= 0xA0 ? PcCharacterFor(byte) : -1;
        out.Add(character < 0 ? kUnknownKey : Key{static_cast<std::uint8_t>(character), 0});
        ++at;
      } else {
        at = Utf8Character(bytes, at, end, false, out);
      }
      continue;
    }
    // The longest run from here that some entry begins with, and the
    // longest entry on the way.
    int run = 1;
    while (at + run < end && run < KeyDecoder::kMaxSequence && table.Prefix(bytes + at, run + 1)) ++run;
    int matched = 0;
    Key matchedKey{};
    for (int length = 2; length <= run; ++length)
      if (const Table::Entry* entry = table.Whole(bytes + at, length)) matched = length, matchedKey = entry->key;
    if (matched == run && !table.Longer(bytes + at, run)) {
      out.Add(matchedKey);  // nothing longer could follow
      at += run;
      continue;
    }
    if (matched > 0) {
      out.Add(matchedKey);  // what follows it counts afresh
      at += matched;
      continue;
    }
    if (at + run == end) {
      // Held at the timeout: ESC alone is the Esc key, more is unknown.
      out.Add(run == 1 ? kEscKey : kUnknownKey);
      at = end;
      continue;
    }
    // Left the table at bytes[at + run].
    const std::uint8_t introducer = bytes[at + 1];
    if (introducer == '[' || introducer == 'O') {
      // A control sequence runs through its body bytes to its final byte;
      // any other byte ends it and counts afresh.
      int scan = run == 1 ? at + 2 : at + run;
      while (scan < end && IsCsiBody(bytes[scan])) ++scan;
      out.Add(kUnknownKey);
      at = scan < end && IsCsiFinal(bytes[scan]) ? scan + 1 : scan;
      continue;
    }
    if (introducer == kEsc) {
      out.Add(kEscKey);  // the second ESC counts afresh
      at += 1;
      continue;
    }
    // A key with Alt: one unknown key, the byte taken with it (the whole
    // character, when it begins one in UTF-8).
    if (utf8 && run == 1 && introducer >= 0xC2 && introducer <= 0xF4) {
      at = Utf8Character(bytes, at + 1, end, true, out);
      continue;
    }
    out.Add(kUnknownKey);
    at += 2;
  }
}

[[noreturn]] void Fail(const char* what, const std::uint8_t* burst, int length, const Keys& expected,
                       const Keys& got) {
  std::fprintf(stderr, "fuzz_key_decoder: %s\n  burst:", what);
  for (int i = 0; i < length; ++i) std::fprintf(stderr, " %02X", burst[i]);
  std::fprintf(stderr, "\n  model:  ");
  for (int i = 0; i < expected.count && i < kMaxKeys; ++i)
    std::fprintf(stderr, " (%u,%u)", expected.keys[i].character, expected.keys[i].scanCode);
  std::fprintf(stderr, "\n  decoder:");
  for (int i = 0; i < got.count && i < kMaxKeys; ++i)
    std::fprintf(stderr, " (%u,%u)", got.keys[i].character, got.keys[i].scanCode);
  std::fprintf(stderr, "\n");
  std::abort();
}

Table builtInTable;

// Each built-in sequence alone gives its key: the copy above is the
// decoder's table.
bool CheckBuiltIns() {
  for (const Sequence& sequence : kBuiltIn) {
    std::uint8_t bytes[KeyDecoder::kMaxSequence];
    bytes[0] = kEsc;
    const int length = 1 + static_cast<int>(std::strlen(sequence.bytes));
    std::memcpy(bytes + 1, sequence.bytes, length - 1);
    builtInTable.Add(bytes, length, sequence.key);

    KeyDecoder decoder;
    Keys got;
    Key out[KeyDecoder::kMaxKeysPerFeed];
    for (int i = 0; i < length; ++i)
      for (int k = 0, n = decoder.Feed(bytes[i], out); k < n; ++k) got.Add(out[k]);
    for (int k = 0, n = decoder.Expire(out); k < n; ++k) got.Add(out[k]);
    Keys expected;
    expected.Add(sequence.key);
    if (got.count != 1 || !Same(got.keys[0], sequence.key))
      Fail("a built-in sequence of the model is not the decoder's", bytes, length, expected, got);
  }
  return true;
}

std::uint8_t burst[1 << 16];
Keys expected;
Keys got;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool checked = CheckBuiltIns();
  (void)checked;
  if (size == 0) return 0;
  std::size_t at = 0;
  const std::uint8_t flags = data[at++];
  const bool utf8 = (flags & 1) != 0;
  KeyDecoder decoder(utf8);
  static Table table;
  table = builtInTable;

  if ((flags & 2) != 0 && at < size) {
    const int strings = data[at++] % 8;
    for (int s = 0; s < strings && at < size; ++s) {
      const int length = 2 + data[at++] % 8;
      if (at + length + 1 > size) break;
      std::uint8_t bytes[KeyDecoder::kMaxSequence + 1];
      bytes[0] = kEsc;
      for (int i = 1; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(0x20 + data[at + i] % 0x5F);
      const Key key = X(data[at + length]);
      at += length + 1;
      bytes[length] = 0;
      if (!decoder.AddSequence(reinterpret_cast<const char*>(bytes), key)) std::abort();
      table.Add(bytes, length, key);
    }
  }

  Key out[KeyDecoder::kMaxKeysPerFeed];
  int length = 0;
  got.count = 0;
  auto settle = [&]() {
    const int n = decoder.Expire(out);
    if (n < 0 || n > KeyDecoder::kMaxKeysPerFeed) Fail("too many keys from one timeout", burst, length, expected, got);
    for (int k = 0; k < n; ++k) got.Add(out[k]);
    if (decoder.Holding()) Fail("bytes still held after a timeout", burst, length, expected, got);
    expected.count = 0;
    Model(table, utf8, burst, length, expected);
    bool same = expected.count == got.count;
    for (int k = 0; same && k < got.count && k < kMaxKeys; ++k) same = Same(expected.keys[k], got.keys[k]);
    if (!same) Fail("the decoder and the model part", burst, length, expected, got);
    length = 0;
    got.count = 0;
  };
  while (at < size) {
    std::uint8_t byte = data[at++];
    if (byte == 0xFF) {
      if (at < size && data[at] == 0xFF) {
        ++at;
      } else {
        settle();
        continue;
      }
    }
    if (length == static_cast<int>(sizeof burst)) settle();
    burst[length++] = byte;
    const int n = decoder.Feed(byte, out);
    if (n < 0 || n > KeyDecoder::kMaxKeysPerFeed) Fail("too many keys from one byte", burst, length, expected, got);
    for (int k = 0; k < n; ++k) got.Add(out[k]);
  }
  settle();
  return 0;
}
