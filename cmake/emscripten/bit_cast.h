#pragma once
// std::bit_cast for a C++ library that lacks it (emscripten 3.1.6 ships
// libc++ 13, whose <bit> has none), from the compiler's own builtin: the
// same function, the same constraints. Included ahead of every source by
// cmake/emscripten.cmake; a library that has it, or a source of an
// earlier C++ (GoogleTest's), leaves this empty.
#if __cplusplus >= 202002L
#include <bit>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif
#endif
