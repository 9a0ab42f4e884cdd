// The terminfo calls where there is no terminfo library (Windows): no
// entry is ever found, so the presenter takes its built-in VT100-like set,
// and its parameterised strings are expanded here.
#include "console/terminal/capability_expansion.h"
#include "console/terminal/terminal_terminfo.h"

bool LoadTerminfo(const char*, int) { return false; }

void UnloadTerminfo() {}

const char* TerminfoString(const char*) { return nullptr; }

int TerminfoNumber(const char*) { return -1; }

bool TerminfoFlag(const char*) { return false; }

std::size_t ExpandCapability(const char* capability, int first, int second, char* out, std::size_t capacity) {
  return ExpandParameters(capability, first, second, out, capacity);
}
