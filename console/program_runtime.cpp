#include "console/program_runtime.h"

#include <cstdio>

#include "console/number/real_arithmetic.h"

namespace {

void WriteNo87Value(ConsoleWriter& writer, const char* value) {
  if (value == nullptr) return;
  while (*value == ' ') ++value;
  if (*value == '\0') return;
  writer.WriteMessage(value);
  writer.WriteMessage("\r\n");
}

}  // namespace

void WriteErrorReport(ConsoleWriter& writer, const ProgramEnding& ending) {
  char address[10];
  std::snprintf(address, sizeof address, "%04X:%04X", ending.where.segment, ending.where.offset);
  writer.WriteMessage("\r\n");
  writer.WriteMessage(ErrorText(ending.errorNumber));
  writer.WriteMessage(MessageText(kMessageIn));
  writer.WriteMessage(MessageText(kMessageModule));
  writer.WriteMessage(kModuleName);
  writer.WriteMessage(MessageText(kMessageAtAddress));
  writer.WriteMessage(address);
  writer.WriteMessage("\r\n");
}

int RunProgram(Console& console, const char* no87Value, void (*mainProgram)(Console&)) {
  try {
    ResetArithmetic();
    WriteNo87Value(console.writer, no87Value);
    mainProgram(console);
    EndProgram();
  } catch (const ProgramEnding& ending) {
    return Terminate(console, ending);
  }
}

int Terminate(Console& console, const ProgramEnding& ending) {
  // The unit starts the closing steps clean, whatever the ending left raised.
  ResetArithmetic();
  ConsoleWriter& writer = console.writer;
  if (ending.errorNumber >= 1 && ending.errorNumber <= 0xFF) WriteErrorReport(writer, ending);
  if (ending.errorNumber == kMessageBreak) writer.WriteMessage(MessageText(kMessageBreak));

  // The closing prompt waits only where someone sits at the console.
  if (ending.errorNumber != 0 && !console.inputRedirected && !console.outputRedirected) {
    writer.WriteMessage("\r\n");
    writer.WriteMessage(MessageText(kMessageHitAnyKey));
    console.keys.DiscardTypeAhead();
    Key key;
    console.keys.ReadKey(key);
    console.keys.DiscardTypeAhead();
    writer.WriteMessage("\r\n");
  }
  console.screen.RestoreAtEnd();
  writer.Output().Flush();
  if (console.presenter != nullptr) console.presenter->Present();
  return ending.exitStatus;
}
