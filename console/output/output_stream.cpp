#include "console/output/output_stream.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

void WriteAll(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = ::write(fd, bytes, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // nowhere left to report to; the program's output is lost
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
}

void FileOutput::Write(const char* bytes, std::size_t count) {
  if (used_ + count > kBufferSize) {
    Flush();
    if (count > kBufferSize) {
      WriteAll(fd_, bytes, count);
      return;
    }
  }
  std::memcpy(buffer_ + used_, bytes, count);
  used_ += count;
}

void FileOutput::Flush() {
  WriteAll(fd_, buffer_, used_);
  used_ = 0;
}
