#include "console/terminal/terminal_keys.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <poll.h>
#include <termios.h>

#include "console/input/redirected_keys.h"
#include "console/terminal/terminal.h"
#include "console/terminal/terminal_terminfo.h"

namespace {

struct TerminfoKey {
  const char* capability;
  Key key;
};

constexpr TerminfoKey kTerminfoKeys[] = {
    {"kcub1", ExtendedKey(scan::kLeft)},      {"kcuf1", ExtendedKey(scan::kRight)},
    {"kcuu1", ExtendedKey(scan::kUp)},        {"kcud1", ExtendedKey(scan::kDown)},
    {"khome", ExtendedKey(scan::kHome)},      {"kend", ExtendedKey(scan::kEnd)},
    {"kich1", ExtendedKey(scan::kIns)},       {"kdch1", ExtendedKey(scan::kDel)},
    {"kLFT5", ExtendedKey(scan::kCtrlLeft)},  {"kRIT5", ExtendedKey(scan::kCtrlRight)},
    {"kHOM5", ExtendedKey(scan::kCtrlHome)},  {"kEND5", ExtendedKey(scan::kCtrlEnd)},
    {"kNXT5", ExtendedKey(scan::kCtrlPgDn)},  {"kf1", ExtendedKey(scan::kF1)},
    {"kf2", ExtendedKey(scan::kF1 + 1)},      {"kf3", ExtendedKey(scan::kF1 + 2)},
    {"kf4", ExtendedKey(scan::kF1 + 3)},      {"kf5", ExtendedKey(scan::kF1 + 4)},
    {"kf6", ExtendedKey(scan::kF1 + 5)},      {"kf7", ExtendedKey(scan::kF1 + 6)},
    {"kf8", ExtendedKey(scan::kF1 + 7)},      {"kf9", ExtendedKey(scan::kF1 + 8)},
    {"kf10", ExtendedKey(scan::kF10)},        {"kf11", ExtendedKey(scan::kF11)},
    {"kf12", ExtendedKey(scan::kF12)},
};

std::uint8_t InvertCase(std::uint8_t character) {
  if (character >= 'a' && character <= 'z') return static_cast<std::uint8_t>(character - 'a' + 'A');
  if (character >= 'A' && character <= 'Z') return static_cast<std::uint8_t>(character - 'A' + 'a');
  return character;
}

}  // namespace

int EscapeDelay(const char* value) {
  if (value == nullptr || *value < '0' || *value > '9') return kDefaultEscapeDelay;
  errno = 0;
  char* end = nullptr;
  const long milliseconds = std::strtol(value, &end, 10);
  if (errno != 0 || *end != '\0' || milliseconds > INT_MAX) return kDefaultEscapeDelay;
  return static_cast<int>(milliseconds);
}

bool AddTerminfoKeys(KeyDecoder& decoder, const char* name, int fd) {
  if (!LoadTerminfo(name, fd)) return false;
  for (const TerminfoKey& entry : kTerminfoKeys) {
    const char* bytes = TerminfoString(entry.capability);
    if (bytes != nullptr) decoder.AddSequence(bytes, entry.key);
  }
  UnloadTerminfo();
  return true;
}

TerminalKeys::TerminalKeys(int fd, const char* terminalName, bool utf8) : fd_(fd), decoder_(utf8) {
  AddTerminfoKeys(decoder_, terminalName, fd);
}

TerminalKeys::TerminalKeys(int fd, const KeyDecoder& decoder) : fd_(fd), decoder_(decoder) {}

void TerminalKeys::Push(Key key) {
  if (capsLock_ && key.scanCode == 0) key.character = InvertCase(key.character);
  ring_[(head_ + count_) % kRingSize] = key;
  ++count_;
}

Key TerminalKeys::Pop() {
  const Key key = ring_[head_];
  head_ = (head_ + 1) % kRingSize;
  --count_;
  return key;
}

void TerminalKeys::DecodeBuffered() {
  Key keys[KeyDecoder::kMaxKeysPerFeed];
  if (byteRead_ && Free() >= KeyDecoder::kMaxKeysPerFeed) {
    byteRead_ = false;
    const int produced = decoder_.Feed(byte_, keys);
    for (int index = 0; index < produced; ++index) Push(keys[index]);
  }
}

bool TerminalKeys::Fill(int timeoutMilliseconds, bool settle) {
  if (ended_) return false;
  pollfd waiting{fd_, POLLIN, 0};
  const int ready = poll(&waiting, 1, timeoutMilliseconds);
  if (ready < 0) {
    if (errno == EINTR) return false;  // a resize, say: the caller looks again
    throw InputFailed{errno};
  }
  if (ready == 0) {
    // Only the lone-Esc wait settles a held sequence; a mere look does not.
    if (settle && decoder_.Holding()) {
      Key keys[KeyDecoder::kMaxKeysPerFeed];
      const int produced = decoder_.Expire(keys);
      for (int index = 0; index < produced; ++index) Push(keys[index]);
    }
    return false;
  }
  // One byte at a time: what follows the last line the program takes (the
  // answer E, and a command for the shell typed after it) stays in the
  // terminal's queue for whoever reads next.
  const ssize_t got = ReadRetrying(fd_, &byte_, 1);
  if (got < 0) throw InputFailed{errno};
  if (got == 0) {
    // End of input: a terminal hung up reads as that.
    ended_ = true;
    Key keys[KeyDecoder::kMaxKeysPerFeed];
    const int produced = decoder_.Expire(keys);
    for (int index = 0; index < produced; ++index) Push(keys[index]);
    return false;
  }
  if (cookedBytes_ > 0) {
    --cookedBytes_;
    if (byte_ == '\n') byte_ = '\r';
  }
  byteRead_ = true;
  DecodeBuffered();
  return true;
}

bool TerminalKeys::ReadKey(Key& key) {
  DecodeBuffered();
  while (count_ == 0) {
    if (byteRead_) {
      DecodeBuffered();
      continue;
    }
    if (ended_) return false;
    FlushPendingOutput();
    const bool holding = decoder_.Holding();
    Fill(holding ? escapeDelay_ : -1, holding);
  }
  key = Pop();
  return true;
}

bool TerminalKeys::KeyWaiting() {
  DecodeBuffered();
  if (count_ == 0 && !byteRead_) Fill(0, false);
  return count_ > 0;
}

void TerminalKeys::DiscardTypeAhead() {
  head_ = 0;
  count_ = 0;
  byteRead_ = false;
  decoder_.Reset();
  cookedBytes_ = 0;
  tcflush(fd_, TCIFLUSH);
  // What a pipe (or a terminal tcflush missed) still holds; bounded, in case
  // a writer keeps on.
  for (int round = 0; round < 64 && !ended_; ++round) {
    pollfd waiting{fd_, POLLIN, 0};
    if (poll(&waiting, 1, 0) <= 0) break;
    char drained[64];
    if (ReadRetrying(fd_, drained, sizeof drained) <= 0) ended_ = true;
  }
}
