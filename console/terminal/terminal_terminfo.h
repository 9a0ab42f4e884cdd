#pragma once
// The few calls into the terminfo library, kept apart: its header defines
// macros such as `columns` and `lines` that would clash everywhere else.
// Between LoadTerminfo and UnloadTerminfo one entry is current; callers
// copy what they need and unload at once.
#include <cstddef>

// setupterm for the entry name (nullptr: $TERM) on fd; false when there is
// no such entry or no database.
bool LoadTerminfo(const char* name, int fd);
void UnloadTerminfo();

// A string capability of the current entry, or nullptr when it has none.
const char* TerminfoString(const char* capability);
// A number capability, or -1.
int TerminfoNumber(const char* capability);
bool TerminfoFlag(const char* capability);

// Expands a parameterised capability (tiparm) with up to two numbers and
// copies it to out without padding; returns its length, or 0 when it does
// not fit in capacity.
std::size_t ExpandCapability(const char* capability, int first, int second, char* out, std::size_t capacity);
