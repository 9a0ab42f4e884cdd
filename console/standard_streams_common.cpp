#include "console/standard_streams_common.h"

#include <unistd.h>

#include <cstdlib>

#include "console/output/output_stream.h"
#include "console/terminal/terminal.h"

bool ColoursWanted() {
  const char* noColour = std::getenv("NO_COLOR");
  return noColour == nullptr || noColour[0] == '\0';
}

int RefuseTooSmallScreen() {
  WriteAll(STDERR_FILENO, kTerminalTooSmallMessage, sizeof kTerminalTooSmallMessage - 1);
  return 255;
}

int FinishRun(int status, const ProgramEnding& ended, RedirectedKeys& redirectedKeys, bool inputIsTerminal) {
  if (!inputIsTerminal) redirectedKeys.ReturnUnread();
  RestoreTerminal();
  char line[kFailureLineSize];
  if (const std::size_t length = FailureLine(ended, line, sizeof line); length > 0)
    WriteAll(STDERR_FILENO, line, length);
  return status;
}
