#pragma once
// Redirected standard input as keys: one byte a key, through the same key
// table as the keyboard. A line feed accepts the line too, so LF-only and
// CR LF files both work: it arrives as CR unless it directly follows a CR,
// when it is dropped.
#include <cstddef>
#include <sys/types.h>

#include "console/input/key_source.h"

// read(2) retried while a signal interrupts it (EINTR): the one read loop of
// the program, for redirected input and the keyboard alike. Returns what
// read returns otherwise.
ssize_t ReadRetrying(int fd, void* buffer, std::size_t count);

// A read of standard input that failed for another reason than its end:
// the program ends at once and says why.
struct InputFailed {
  int errnoValue = 0;
};

class ByteInput {
 public:
  virtual ~ByteInput() = default;
  // Fills up to capacity bytes; 0 at the end of the input.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
  // Where the input can seek: the offset goes back over the last `count`
  // bytes read, which were not used, and then on past a line feed that
  // comes next when lineFeedMayFollow. Elsewhere nothing happens.
  virtual void GiveBack(std::size_t count, bool lineFeedMayFollow) {
    (void)count;
    (void)lineFeedMayFollow;
  }
};

// A file descriptor; reads retry on EINTR. A read that fails otherwise
// ends the program (InputFailed), never passes for the end of input.
class FileInput final : public ByteInput {
 public:
  explicit FileInput(int fd) : fd_(fd) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;
  void GiveBack(std::size_t count, bool lineFeedMayFollow) override;

 private:
  int fd_;
};

// Bytes held in memory, for tests and in-process runs.
class MemoryInput final : public ByteInput {
 public:
  MemoryInput(const char* bytes, std::size_t count) : bytes_(bytes), count_(count) {}
  std::size_t Read(char* buffer, std::size_t capacity) override;

 private:
  const char* bytes_;
  std::size_t count_;
  std::size_t position_ = 0;
};

class RedirectedKeys final : public KeySource {
 public:
  explicit RedirectedKeys(ByteInput& input) : input_(input) {}
  bool ReadKey(Key& key) override;
  // A file always has its next byte ready (or its end).
  bool KeyWaiting() override { return true; }
  // Type-ahead is the keyboard's; a file keeps its bytes.
  void DiscardTypeAhead() override {}

  // At the end: a seekable input is left just past the last byte used (the
  // line feed of a CR LF included), so that whoever reads it next, as in
  // `{ tarvolin; cat; } < file`, gets the rest.
  void ReturnUnread();

 private:
  bool NextByte(unsigned char& byte);

  ByteInput& input_;
  char buffer_[4096];
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool ended_ = false;
  bool lastWasCarriageReturn_ = false;
};
