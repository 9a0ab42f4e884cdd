// Standard output's buffer: every byte goes out once and in order, however
// the descriptor takes them; a descriptor that takes nothing ends the
// program instead of looping.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "console/base/errors.h"
#include "console/output/output_stream.h"

namespace {

// A descriptor that takes at most `chunk` bytes a call and fails every
// `interruptEvery`th call with EINTR; after `limit` bytes it takes nothing.
struct Descriptor {
  std::size_t chunk = 0;
  int interruptEvery = 0;
  std::size_t limit = ~std::size_t{0};
  std::string taken;
  int calls = 0;
};
Descriptor descriptor;

ssize_t WriteToDescriptor(int, const void* bytes, std::size_t count) {
  ++descriptor.calls;
  if (descriptor.interruptEvery > 0 && descriptor.calls % descriptor.interruptEvery == 0) {
    errno = EINTR;
    return -1;
  }
  std::size_t now = count < descriptor.chunk ? count : descriptor.chunk;
  const std::size_t room = descriptor.limit - descriptor.taken.size();
  if (now > room) now = room;
  descriptor.taken.append(static_cast<const char*>(bytes), now);
  return static_cast<ssize_t>(now);
}

std::string Pattern(std::size_t length, char first) {
  std::string text(length, ' ');
  for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>(first + i % 23);
  return text;
}

TEST(FileOutput, EveryByteOnceAndInOrder) {
  const struct {
    const char* name;
    std::size_t chunk;
    int interruptEvery;
  } cases[] = {
      {"whole writes", 1 << 20, 0},
      {"short writes", 1000, 0},
      {"short and interrupted writes", 777, 3},
  };
  for (const auto& c : cases) {
    descriptor = Descriptor{};
    descriptor.chunk = c.chunk;
    descriptor.interruptEvery = c.interruptEvery;
    // Buffered bytes, a write larger than the buffer (it goes straight out,
    // after what was buffered), and single bytes.
    const std::string head = Pattern(5000, 'a');
    const std::string large = Pattern(20000, 'A');
    std::string expected = head + large;
    {
      FileOutput output(-1, WriteToDescriptor);
      output.Write(head.data(), head.size());
      output.Write(large.data(), large.size());
      for (char byte : std::string("xyz")) output.Put(byte);
      expected += "xyz";
      output.Flush();
      EXPECT_FALSE(output.FailedForTests()) << c.name;
    }
    EXPECT_EQ(descriptor.taken.size(), expected.size()) << c.name;
    EXPECT_TRUE(descriptor.taken == expected) << c.name;
  }
}

// Bytes written in place go out as a Write of them would: room only where
// the buffer holds them, the same write calls at the same bytes.
TEST(FileOutput, RoomInPlaceOnlyWhereAWriteWouldBeBuffered) {
  descriptor = Descriptor{};
  descriptor.chunk = 1 << 20;
  const std::string head = Pattern(8192 - 10, 'a');
  FileOutput output(-1, WriteToDescriptor);
  output.Write(head.data(), head.size());
  EXPECT_EQ(output.Room(11), nullptr);
  char* room = output.Room(10);
  ASSERT_NE(room, nullptr);
  std::memcpy(room, "0123456789", 10);
  output.Commit(7);
  EXPECT_EQ(descriptor.calls, 0);
  output.Write("wxyz", 4);  // does not fit beside the 8189: the buffer goes first
  EXPECT_EQ(descriptor.calls, 1);
  EXPECT_TRUE(descriptor.taken == head + "0123456");
  output.Flush();
  EXPECT_TRUE(descriptor.taken == head + "0123456wxyz");
}

// Single bytes wait in the buffer until it is full: a write call for
// each whole buffer, the byte after it kept for the next.
TEST(FileOutput, BytesPutGoOutABufferAtATime) {
  descriptor = Descriptor{};
  descriptor.chunk = 1 << 20;
  const std::string bytes = Pattern(8192 + 1, 'a');
  FileOutput output(-1, WriteToDescriptor);
  for (std::size_t i = 0; i < 8192; ++i) output.Put(bytes[i]);
  EXPECT_EQ(descriptor.calls, 0);
  output.Put(bytes[8192]);
  EXPECT_EQ(descriptor.calls, 1);
  EXPECT_TRUE(descriptor.taken == bytes.substr(0, 8192));
  output.Flush();
  EXPECT_EQ(descriptor.calls, 2);
  EXPECT_TRUE(descriptor.taken == bytes);
}

TEST(FileOutput, ADescriptorThatTakesNothingIsAFailure) {
  descriptor = Descriptor{};
  descriptor.chunk = 4096;
  descriptor.limit = 100;
  const std::string large = Pattern(10000, 'A');
  FileOutput output(-1, WriteToDescriptor);
  try {
    output.Write(large.data(), large.size());
    FAIL() << "the write went on";
  } catch (const OutputFailed& failed) {
    EXPECT_EQ(failed.errnoValue, EIO);
  }
  EXPECT_TRUE(output.FailedForTests());
  EXPECT_EQ(descriptor.taken, large.substr(0, 100));
  // From then on nothing more is tried.
  const int calls = descriptor.calls;
  output.Write(large.data(), large.size());
  output.Put('x');
  output.Flush();
  EXPECT_EQ(descriptor.calls, calls);
}

}  // namespace
