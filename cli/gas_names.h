#pragma once
// The gas a --gas value or a states file's gas field names.
#include <string_view>

// Its number (1 to the count of gases, leading zeros allowed) or its name
// as the gas list shows it, in any case, with a blank or a hyphen between
// words; blanks and tabs around it are ignored. 0 when it names none.
int GasNamed(std::string_view text);
