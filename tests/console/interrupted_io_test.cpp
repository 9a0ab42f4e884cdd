// Reads and writes that a signal interrupts (EINTR) are done again, never
// taken for a failure or for the end of the input: the redirected input,
// the keyboard's wait and read, and every write of the program. Each test
// blocks in the call with nothing to read or no room to write, has a
// signal delivered to it there by a handler without SA_RESTART, and only
// then lets the call complete.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>

#include "console/input/redirected_keys.h"
#include "console/base/errors.h"
#include "console/output/output_stream.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_keys.h"

namespace {

std::atomic<int> g_interruptions{0};
extern "C" void CountInterruption(int) { ++g_interruptions; }

class Interrupted : public ::testing::Test {
 protected:
  void SetUp() override {
    struct sigaction action{};
    action.sa_handler = CountInterruption;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: the blocked call returns EINTR
    ASSERT_EQ(sigaction(SIGUSR1, &action, &previous_), 0);
    ASSERT_EQ(pipe(pipe_), 0);
    g_interruptions = 0;
  }
  void TearDown() override {
    Join();
    sigaction(SIGUSR1, &previous_, nullptr);
    close(pipe_[0]);
    close(pipe_[1]);
  }

  // On another thread: interrupts this one twice while it waits in the
  // call, then does `release` so that the call can complete.
  template <typename Release>
  void InterruptThen(Release release) {
    const pthread_t waiting = pthread_self();
    helper_ = std::thread([waiting, release] {
      for (int round = 0; round < 2; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        pthread_kill(waiting, SIGUSR1);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
      release();
    });
  }

  // Writes into the pipe until it takes no more; what it took.
  std::size_t FillThePipe() {
    const int flags = fcntl(pipe_[1], F_GETFL);
    fcntl(pipe_[1], F_SETFL, flags | O_NONBLOCK);
    std::size_t filled = 0;
    const char fill[4096] = {};
    for (ssize_t put; (put = write(pipe_[1], fill, sizeof fill)) > 0;) filled += static_cast<std::size_t>(put);
    const bool full = errno == EAGAIN;
    fcntl(pipe_[1], F_SETFL, flags);
    return full ? filled : 0;
  }

  void Join() {
    if (helper_.joinable()) helper_.join();
  }

  int pipe_[2] = {-1, -1};

 private:
  struct sigaction previous_{};
  std::thread helper_;
};

TEST_F(Interrupted, ReadRetryingWaitsOnForTheBytes) {
  const int writeEnd = pipe_[1];
  InterruptThen([writeEnd] { ASSERT_EQ(write(writeEnd, "abc", 3), 3); });
  char buffer[8];
  const ssize_t got = ReadRetrying(pipe_[0], buffer, sizeof buffer);
  EXPECT_EQ(g_interruptions.load(), 2) << "the read was not interrupted: the test proves nothing";
  ASSERT_EQ(got, 3);
  EXPECT_EQ(std::string(buffer, 3), "abc");
}

TEST_F(Interrupted, RedirectedInputIsNeitherAFailureNorItsEnd) {
  const int writeEnd = pipe_[1];
  InterruptThen([writeEnd] { ASSERT_EQ(write(writeEnd, "7\n", 2), 2); });
  FileInput input(pipe_[0]);
  RedirectedKeys keys(input);
  Key key;
  ASSERT_TRUE(keys.ReadKey(key));
  EXPECT_EQ(g_interruptions.load(), 2);
  EXPECT_EQ(key.character, '7');
}

TEST_F(Interrupted, TheKeyboardWaitsOnForAKey) {
  const int writeEnd = pipe_[1];
  InterruptThen([writeEnd] { ASSERT_EQ(write(writeEnd, "q", 1), 1); });
  TerminalKeys keys(pipe_[0], KeyDecoder());
  Key key;
  ASSERT_TRUE(keys.ReadKey(key));
  EXPECT_EQ(g_interruptions.load(), 2);
  EXPECT_EQ(key.character, 'Q');  // Caps Lock is on
}

// The pipe is full when the write starts; the bytes written and the bytes
// read out make up what was given, each once.
TEST_F(Interrupted, WriteAllWaitsOnForRoom) {
  const std::size_t filled = FillThePipe();
  ASSERT_GT(filled, 0u);

  const std::string text(10000, 'z');
  std::string received;
  const int readEnd = pipe_[0];
  InterruptThen([readEnd, filled, &text, &received] {
    std::string all;
    char buffer[4096];
    while (all.size() < filled + text.size()) {
      const ssize_t got = read(readEnd, buffer, sizeof buffer);
      if (got <= 0) break;
      all.append(buffer, static_cast<std::size_t>(got));
    }
    received = all.substr(filled <= all.size() ? filled : all.size());
  });
  EXPECT_EQ(WriteAll(pipe_[1], text.data(), text.size()), 0);
  EXPECT_EQ(g_interruptions.load(), 2);
  Join();
  EXPECT_EQ(received, text);
}

TEST_F(Interrupted, StandardOutputWaitsOnForRoom) {
  const std::size_t filled = FillThePipe();
  ASSERT_GT(filled, 0u);

  std::size_t drained = 0;
  const int readEnd = pipe_[0];
  InterruptThen([readEnd, filled, &drained] {
    char buffer[4096];
    while (drained < filled + 5) {
      const ssize_t got = read(readEnd, buffer, sizeof buffer);
      if (got <= 0) break;
      drained += static_cast<std::size_t>(got);
    }
  });
  FileOutput output(pipe_[1]);
  output.Write("hello", 5);
  EXPECT_NO_THROW(output.Flush());
  EXPECT_FALSE(output.FailedForTests());
  EXPECT_EQ(g_interruptions.load(), 2);
  Join();
  EXPECT_EQ(drained, filled + 5);
}

}  // namespace
