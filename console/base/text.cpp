/*
 * Cuts and compares texts by stored length, so zero bytes count too.
 */
#include "console/base/text.h"

#include "console/base/errors.h"

Text LeftText(const Text& text, int count) {
  if (count < 0) RaiseError(kErrorIllegalFunctionCall);
  // A count past the end keeps the whole text.
  const std::size_t kept = static_cast<std::size_t>(count) < text.size() ? static_cast<std::size_t>(count) : text.size();
  return Text(text.data(), kept);
}

bool TextEquals(const Text& left, const Text& right) {
  return left.size() == right.size() && std::memcmp(left.data(), right.data(), left.size()) == 0;
}
