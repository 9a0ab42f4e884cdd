#include "console/terminal/capability_expansion.h"

#include <cstdio>
#include <cstring>

namespace {

class Expansion {
 public:
  Expansion(char* out, std::size_t capacity) : out_(out), capacity_(capacity) {}

  bool Put(const char* bytes, std::size_t count) {
    if (length_ + count + 1 > capacity_) return false;
    std::memcpy(out_ + length_, bytes, count);
    length_ += count;
    return true;
  }
  std::size_t Finish() {
    if (capacity_ == 0) return 0;
    out_[length_] = '\0';
    return length_;
  }

 private:
  char* out_;
  std::size_t capacity_;
  std::size_t length_ = 0;
};

}  // namespace

std::size_t ExpandParameters(const char* capability, int first, int second, char* out, std::size_t capacity) {
  if (capacity == 0) return 0;
  int parameters[2] = {first, second};
  // Two pushes at most are pending between a %p and its %d.
  int stack[2] = {};
  int depth = 0;
  Expansion expansion(out, capacity);
  for (const char* next = capability; *next != '\0'; ++next) {
    if (const char* close = PaddingEnd(next); close != nullptr) {
      next = close;
      continue;
    }
    if (*next != '%') {
      if (!expansion.Put(next, 1)) return 0;
      continue;
    }
    ++next;
    switch (*next) {
      case '%':
        if (!expansion.Put("%", 1)) return 0;
        break;
      case 'i':
        ++parameters[0];
        ++parameters[1];
        break;
      case 'p':
        ++next;
        if ((*next != '1' && *next != '2') || depth == 2) return 0;
        stack[depth++] = parameters[*next - '1'];
        break;
      case 'd': {
        if (depth == 0) return 0;
        char digits[16];
        const int count = std::snprintf(digits, sizeof digits, "%d", stack[--depth]);
        if (count <= 0 || !expansion.Put(digits, static_cast<std::size_t>(count))) return 0;
        break;
      }
      default:
        return 0;
    }
  }
  return expansion.Finish();
}
