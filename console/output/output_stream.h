#pragma once
// Standard output as a byte stream, written through one fixed buffer.
#include <cstddef>
#include <string>

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  virtual void Write(const char* bytes, std::size_t count) = 0;
  virtual void Flush() = 0;
  virtual void Put(char byte) { Write(&byte, 1); }
};

// A file descriptor, buffered; writes retry on EINTR.
class FileOutput final : public OutputStream {
 public:
  explicit FileOutput(int fd) : fd_(fd) {}
  ~FileOutput() override { Flush(); }
  void Write(const char* bytes, std::size_t count) override;
  // The writer's usual call: one byte, straight into the buffer.
  void Put(char byte) override {
    if (used_ == kBufferSize) Flush();
    buffer_[used_++] = byte;
  }
  void Flush() override;

 private:
  static constexpr std::size_t kBufferSize = 8192;
  int fd_;
  std::size_t used_ = 0;
  char buffer_[kBufferSize];
};

// Collects the bytes in memory, for tests and in-process runs.
class StringOutput final : public OutputStream {
 public:
  void Write(const char* bytes, std::size_t count) override { text.append(bytes, count); }
  void Flush() override {}
  std::string text;
};

// Writes all bytes to a descriptor, retrying on EINTR and short writes.
void WriteAll(int fd, const char* bytes, std::size_t count);
