#pragma once
// A text from outside shown inside a one-line message.
#include <string>
#include <string_view>

// The text in single quotes, every control character and DEL written as
// an escape (\n, \r, \t, else \xHH, upper-case hex) and a backslash
// doubled, so that the message stays one line whatever the text holds.
std::string QuotedText(std::string_view text);
