#pragma once
// Standard output as a byte stream, written through one fixed buffer.
#include <cstddef>
#include <string>
#include <sys/types.h>

// A write of standard output that failed: the program ends at once and
// says why.
struct OutputFailed {
  int errnoValue = 0;
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual void Write(const char* bytes, std::size_t count) = 0;
  virtual void Flush() = 0;
  virtual void Put(char byte) { Write(&byte, 1); }
  // Room for `count` bytes to be written in place, where Write would put
  // them, and then taken with Commit (of at most `count`); nullptr when a
  // Write of that many bytes would not go straight into what is buffered
  // (the caller then writes the usual way), so that the stream sends the
  // same bytes at the same points either way.
  virtual char* Room(std::size_t /*count*/) { return nullptr; }
  virtual void Commit(std::size_t /*count*/) {}
};

// A file descriptor, buffered; writes retry on EINTR and short writes. A
// write that fails otherwise ends the program (OutputFailed); from then on
// the stream drops everything, so that no ending writes to it again.
class FileOutput final : public OutputStream {
 public:
  using WriteFunction = ssize_t (*)(int fd, const void* bytes, std::size_t count);

  explicit FileOutput(int fd, WriteFunction write = nullptr);
  // Whatever is left goes out, without raising: a destructor cannot end
  // the program.
  ~FileOutput() override;
  void Write(const char* bytes, std::size_t count) override;
  // The writer's usual call: one byte, straight into the buffer.
  void Put(char byte) override {
    if (used_ == kBufferSize) Flush();
    buffer_[used_++] = byte;
  }
  void Flush() override;
  char* Room(std::size_t count) override { return used_ + count <= kBufferSize ? buffer_ + used_ : nullptr; }
  void Commit(std::size_t count) override { used_ += count; }
  // A test seam: whether a write has failed (the program learns it from the
  // raised OutputFailed).
  bool FailedForTests() const { return failed_; }

 private:
  static constexpr std::size_t kBufferSize = 8192;
  // 0, or the errno of the failed write.
  int Send(const char* bytes, std::size_t count);
  [[noreturn]] void Fail(int errnoValue);

  int fd_;
  WriteFunction write_;
  bool failed_ = false;
  std::size_t used_ = 0;
  char buffer_[kBufferSize];
};

// Collects the bytes in memory, for tests and in-process runs.
class StringOutput final : public OutputStream {
 public:
  void Write(const char* bytes, std::size_t count) override { text.append(bytes, count); }
  void Flush() override {}
  char* Room(std::size_t count) override {
    roomAt_ = text.size();
    text.resize(roomAt_ + count);
    return text.data() + roomAt_;
  }
  void Commit(std::size_t count) override { text.resize(roomAt_ + count); }
  std::string text;

 private:
  std::size_t roomAt_ = 0;
};

// Writes all bytes to a descriptor, retrying on EINTR and short writes;
// the errno of a write that failed otherwise (EIO for one that took
// nothing), or 0. The one write loop of the program: the terminal's reset
// string in a signal handler goes through it too (write(2) only).
int WriteAll(int fd, const char* bytes, std::size_t count);
