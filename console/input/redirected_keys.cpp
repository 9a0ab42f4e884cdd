#include "console/input/redirected_keys.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include "console/number/errors.h"

std::size_t FileInput::Read(char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t got = ::read(fd_, buffer, capacity);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) StreamFailed(StreamFailure::Input, "cannot read standard input", errno);
  }
}

std::size_t MemoryInput::Read(char* buffer, std::size_t capacity) {
  const std::size_t left = count_ - position_;
  const std::size_t taken = left < capacity ? left : capacity;
  std::memcpy(buffer, bytes_ + position_, taken);
  position_ += taken;
  return taken;
}

bool RedirectedKeys::NextByte(unsigned char& byte) {
  if (position_ == filled_) {
    if (ended_) return false;
    FlushPendingOutput();
    filled_ = input_.Read(buffer_, sizeof buffer_);
    position_ = 0;
    if (filled_ == 0) {
      ended_ = true;
      return false;
    }
  }
  byte = static_cast<unsigned char>(buffer_[position_++]);
  return true;
}

bool RedirectedKeys::ReadKey(Key& key) {
  unsigned char byte = 0;
  for (;;) {
    if (!NextByte(byte)) return false;
    const bool afterCarriageReturn = lastWasCarriageReturn_;
    lastWasCarriageReturn_ = (byte == '\r');
    if (byte != '\n') break;
    if (!afterCarriageReturn) {
      byte = '\r';
      break;
    }
  }
  key = Key{byte, 0};
  return true;
}
