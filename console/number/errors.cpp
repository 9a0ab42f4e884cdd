#include "console/number/errors.h"

void RaiseError(int errorNumber, CodeLocation where) {
  throw ProgramEnding{static_cast<std::uint16_t>(errorNumber), 255, where};
}

void EndProgram() { throw ProgramEnding{0, 0, {}}; }

void BreakProgram() { throw ProgramEnding{kBreakEnding, 0, {}}; }

void StreamFailed(StreamFailure failure, const char* text, int errnoValue) {
  throw ProgramEnding{0, 255, {}, failure, text, errnoValue};
}
