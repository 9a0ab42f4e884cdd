// A standard stream that fails part way: the program ends at once through
// Terminate, writes nothing more to that stream, and reports the failure.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "console/input/redirected_keys.h"
#include "console/output/output_stream.h"
#include "console/program_ending.h"
#include "console/terminal/terminal_presenter.h"
#include "dialogue/main_program.h"
#include "tests/console_fixture.h"

namespace {

// A descriptor that takes `limit` bytes and then fails with ENOSPC, as a
// full disk does; it counts every write tried after the failure.
struct FailingDisk {
  std::size_t limit = 0;
  std::string taken;
  bool failed = false;
  int writesAfterFailure = 0;
};
FailingDisk disk;

ssize_t WriteToDisk(int, const void* bytes, std::size_t count) {
  if (disk.failed) ++disk.writesAfterFailure;
  if (disk.failed || disk.taken.size() == disk.limit) {
    disk.failed = true;
    errno = ENOSPC;
    return -1;
  }
  const std::size_t room = disk.limit - disk.taken.size();
  const std::size_t now = count < room ? count : room;
  disk.taken.append(static_cast<const char*>(bytes), now);
  return static_cast<ssize_t>(now);
}

struct DiskRun {
  int status = -1;
  ProgramEnding ending;
  std::string written;
};

// The whole program over redirected streams, standard output on the disk.
DiskRun RunOnDisk(const std::string& input, std::size_t limit) {
  disk = FailingDisk{};
  disk.limit = limit;
  DiskRun run;
  {
    MemoryInput memory(input.data(), input.size());
    RedirectedKeys keys(memory);
    FileOutput output(-1, WriteToDisk);
    Console console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80});
    run.status = RunProgram(console, nullptr, MainProgram, &run.ending);
  }
  run.written = disk.taken;
  return run;
}

constexpr char kFirstPass[] = "5\n70\n1\n10,100\n";

TEST(FailedStandardOutput, EveryEndingStopsAtTheFailureAndReportsIt) {
  struct Case {
    const char* name;
    std::string input;
    int fullStatus;
    // Where the disk fills: just past the start of this text in the full
    // transcript (the last one when `last`).
    const char* failsIn;
    bool last;
  };
  const Case cases[] = {
      {"normal end", std::string(kFirstPass) + "E\n", 0, "(E)nd? E\r\n", true},
      {"fault report", "7\n70\n2\n10,0\n", 255, "Division by zero", false},
      {"break", std::string(kFirstPass) + "T\n12\x03", 0, "*Break*", false},
      {"table mid-row", std::string(kFirstPass) + "T\n0,100000,1\n1\nE\n", 0, " 50000.00 ", false},
      {"first bytes", std::string(kFirstPass) + "E\n", 0, "", false},
  };
  for (const Case& test : cases) {
    const DiskRun full = RunOnDisk(test.input, static_cast<std::size_t>(-1));
    ASSERT_EQ(full.status, test.fullStatus) << test.name;
    ASSERT_EQ(full.ending.failure, StreamFailure::None) << test.name;
    const std::size_t at = test.last ? full.written.rfind(test.failsIn) : full.written.find(test.failsIn);
    ASSERT_NE(at, std::string::npos) << test.name;
    const std::size_t limit = at + std::strlen(test.failsIn) / 2;

    const DiskRun cut = RunOnDisk(test.input, limit);
    EXPECT_EQ(cut.status, 255) << test.name;
    EXPECT_EQ(cut.ending.failure, StreamFailure::Output) << test.name;
    EXPECT_EQ(cut.ending.failureErrno, ENOSPC) << test.name;
    EXPECT_EQ(cut.written, full.written.substr(0, limit)) << test.name;
    EXPECT_EQ(disk.writesAfterFailure, 0) << test.name << ": written to again after it failed";

    char line[kFailureLineSize];
    const std::size_t length = FailureLine(cut.ending, line, sizeof line);
    EXPECT_EQ(std::string(line, length), "tarvolin: cannot write standard output: No space left on device\n")
        << test.name;
  }
}

TEST(FailedStandardOutput, NoFailureNoLine) {
  char line[kFailureLineSize];
  EXPECT_EQ(FailureLine(ProgramEnding{}, line, sizeof line), 0u);
  EXPECT_EQ(FailureLine(ProgramEnding{11, 255, {}}, line, sizeof line), 0u);
}

// A read that fails is no end of input: no "Input past end" report.
class FailingInput final : public ByteInput {
 public:
  std::size_t Read(char* buffer, std::size_t capacity) override {
    if (reads_++ == 0 && capacity >= 2) {
      std::memcpy(buffer, "5\n", 2);
      return 2;
    }
    throw InputFailed{EIO};
  }

 private:
  int reads_ = 0;
};

TEST(FailedStandardInput, EndsWithTheReadFailureAndKeepsTheTranscript) {
  FailingInput input;
  RedirectedKeys keys(input);
  StringOutput output;
  Console console(ConsoleDevices{keys, output, true, true, nullptr, 25, 80});
  ProgramEnding ending;
  EXPECT_EQ(RunProgram(console, nullptr, MainProgram, &ending), 255);
  EXPECT_EQ(ending.failure, StreamFailure::Input);
  EXPECT_TRUE(output.text.ends_with("Desired gas number? 5\r\nTemperature (deg f)? ")) << output.text;
  char line[kFailureLineSize];
  EXPECT_EQ(std::string(line, FailureLine(ending, line, sizeof line)),
            "tarvolin: cannot read standard input: Input/output error\n");
}

TEST(FailedStandardInput, AnUnreadableDescriptorIsAReadFailure) {
  // A directory cannot be read as a file: EISDIR, not the end of input.
  const int directory = open("/", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(directory, 0);
  FileInput input(directory);
  char buffer[16];
  try {
    input.Read(buffer, sizeof buffer);
    ADD_FAILURE() << "the read did not fail";
  } catch (const InputFailed& failed) {
    EXPECT_EQ(failed.errnoValue, EISDIR);
  }
  close(directory);
}

TEST(FailedScreen, ATerminalThatTakesNoWritesEndsTheRun) {
  // /dev/full stands for a terminal gone: every write fails.
  const int full = open("/dev/full", O_WRONLY);
  ASSERT_GE(full, 0);
  PageConsole pc;
  pc.keys.Type("5\r70\r1\r10,100\rE\r");
  TerminalTarget target;
  target.fd = full;
  target.name = "xterm-256color";
  target.rows = 25;
  target.columns = 80;
  TerminalPresenter presenter(pc.console.page, target);
  pc.console.presenter = &presenter;
  ProgramEnding ending;
  EXPECT_EQ(RunProgram(pc.console, nullptr, MainProgram, &ending), 255);
  EXPECT_EQ(ending.failure, StreamFailure::Screen);
  EXPECT_EQ(ending.failureErrno, ENOSPC);
  EXPECT_STREQ(ending.failureText, "cannot write the terminal");
  // It ended at the first present, in the banner: no key was read.
  EXPECT_EQ(pc.keys.next, 0u);
  close(full);
}

}  // namespace
