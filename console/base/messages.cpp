/*
 * Finds message texts by number in one fixed table, which error texts share at kMessageErrorBase
 * plus the error number.
 */
#include "console/base/messages.h"

namespace {

struct MessageRecord {
  std::uint16_t number;
  const char* text;
};

constexpr MessageRecord kErrorMessages[] = {
    {0x1002, "Syntax error"},
    {0x1004, "Out of DATA"},
    {0x1005, "Illegal function call"},
    {0x1006, "Overflow"},
    {0x100B, "Division by zero"},
    {0x100D, "Type mismatch"},
    {0x10FF, "Unprintable error"},
    {0x8000, "Redo from start"},
    {0x8007, "Hit any key to return to system"},
    {0x8008, " in "},
    {0x800B, "module "},
    {0x800C, " at address "},
    {0x800D, "*Break*"},
};

}  // namespace

const char* MessageText(std::uint16_t number) {
  for (const MessageRecord& record : kErrorMessages)
    if (record.number == number) return record.text;
  return nullptr;
}

const char* ErrorText(int errorNumber) {
  const char* text = nullptr;
  // Numbers above 255 must not reach the sum: 0x7000 would land on 0x8000, "Redo from start".
  // Error 11 gives 0x100B, "Division by zero"; error 3 has no record and falls back to 0x10FF.
  if (errorNumber >= 0 && errorNumber <= 0xFF)
    text = MessageText(static_cast<std::uint16_t>(kMessageErrorBase + errorNumber));
  return text != nullptr ? text : MessageText(kMessageUnprintable);
}
