#pragma once
// A text of 8-bit characters, at most 255 of them, held in place: texts
// never allocate.
#include <cstddef>
#include <cstdint>
#include <cstring>

struct Text {
  static constexpr std::size_t kCapacity = 255;
  std::uint8_t length = 0;
  char chars[kCapacity] = {};

  Text() = default;
  Text(const char* from, std::size_t count) { Assign(from, count); }
  explicit Text(const char* from) { Assign(from, std::strlen(from)); }

  void Assign(const char* from, std::size_t count) {
    if (count > kCapacity) count = kCapacity;
    std::memcpy(chars, from, count);
    length = static_cast<std::uint8_t>(count);
  }
  const char* data() const { return chars; }
  std::size_t size() const { return length; }
};

// The first n characters; a negative n raises "Illegal function call".
Text LeftText(const Text& text, int count);

// Byte-for-byte equality, case significant.
bool TextEquals(const Text& left, const Text& right);
