/*
 * Runs the program as a child process with temporary files as its standard input and output, then
 * reads the captured bytes back after it ends. With files instead of pipes, neither side can block
 * on a full buffer. Masking is a separate step on the text, left to the caller.
 */
#include "tests/transcript_support.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

SessionRun RunSession(const std::string& input, const std::vector<std::pair<std::string, std::string>>& environment) {
  char inputPath[] = "/tmp/tarvolin-in-XXXXXX";
  char outputPath[] = "/tmp/tarvolin-out-XXXXXX";
  const int inputFd = mkstemp(inputPath);
  const int outputFd = mkstemp(outputPath);
  if (write(inputFd, input.data(), input.size()) != static_cast<ssize_t>(input.size())) std::abort();
  // The child shares this descriptor's offset, which the write left at the end; without the rewind
  // it would read nothing.
  lseek(inputFd, 0, SEEK_SET);

  const pid_t child = fork();
  if (child == 0) {
    dup2(inputFd, STDIN_FILENO);
    dup2(outputFd, STDOUT_FILENO);
    // A setting inherited from the test's own environment must not leak in; the child sees NO87
    // only if the list names it.
    unsetenv("NO87");
    for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
    execl(TARVOLIN_BINARY, "tarvolin", static_cast<char*>(nullptr));
    _exit(127);
  }
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  close(inputFd);
  close(outputFd);
  SessionRun run;
  run.output = ReadFile(outputPath);
  // Death by signal maps above 128, so signal 11 gives 139; a failed exec shows as 127.
  run.status = WIFEXITED(waitStatus) ? WEXITSTATUS(waitStatus) : 128 + WTERMSIG(waitStatus);
  unlink(inputPath);
  unlink(outputPath);
  return run;
}

std::string MaskOwnFields(const std::string& transcript) {
  static const std::string kTitle = "                    >>> TARVOLIN <<<\r\n";
  std::string masked = transcript;
  const std::size_t title = masked.find(kTitle);
  if (title != std::string::npos) {
    const std::size_t creditStart = title + kTitle.size();
    const std::size_t creditEnd = masked.find("\r\n", creditStart);
    if (creditEnd != std::string::npos) masked.replace(creditStart, creditEnd - creditStart, "<credit line>");
  }
  static const std::regex kAddress(" at address [0-9A-F]{4}:[0-9A-F]{4}");
  return std::regex_replace(masked, kAddress, " at address SSSS:OOOO");
}
