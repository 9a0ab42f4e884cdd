#pragma once
// The terminfo parameter language, as far as a VT100-like terminal's
// cursor and colour strings use it, for a system without the terminfo
// library: %i (both parameters one-based), %p1 and %p2 (push a parameter),
// %d (pop it as a decimal number) and %% (a percent sign). Padding
// ($<5>, $<2*/>) is dropped, as the terminfo presenter drops it.
#include <cstddef>
#include <cstring>

// Padding ($<5>, $<2*/>) is for real serial terminals; terminal windows
// need none, and honouring it would mean sleeping. At a "$<" that closes,
// the closing '>' (to be skipped to); else nullptr.
inline const char* PaddingEnd(const char* at) {
  return at[0] == '$' && at[1] == '<' ? std::strchr(at, '>') : nullptr;
}

// Expands capability with the two parameters into out, with its NUL;
// returns its length, or 0 when it does not fit in capacity or uses
// another operator than those above.
std::size_t ExpandParameters(const char* capability, int first, int second, char* out, std::size_t capacity);
