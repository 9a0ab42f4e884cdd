#include "console/input/redirected_keys.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

ssize_t ReadRetrying(int fd, void* buffer, std::size_t count) {
  ssize_t result;
  while ((result = ::read(fd, buffer, count)) < 0 && errno == EINTR) {
  }
  return result;
}

std::size_t FileInput::Read(char* buffer, std::size_t capacity) {
  const ssize_t got = ReadRetrying(fd_, buffer, capacity);
  if (got < 0) throw InputFailed{errno};
  return static_cast<std::size_t>(got);
}

void FileInput::GiveBack(std::size_t count, bool lineFeedMayFollow) {
  const off_t now = lseek(fd_, 0, SEEK_CUR);
  if (now < 0 || static_cast<std::uintmax_t>(now) < count) return;  // a pipe, say: nothing goes back
  off_t used = now - static_cast<off_t>(count);
  char next = 0;
  // Seekable, so the byte after the last one used is read in place, with
  // the calls every system has (pread is POSIX's alone).
  if (lineFeedMayFollow && lseek(fd_, used, SEEK_SET) == used && ReadRetrying(fd_, &next, 1) == 1 && next == '\n')
    ++used;
  lseek(fd_, used, SEEK_SET);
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

void RedirectedKeys::ReturnUnread() {
  input_.GiveBack(filled_ - position_, lastWasCarriageReturn_);
  position_ = filled_;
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
