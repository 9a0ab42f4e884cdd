/*
 * Narrows the number to 16 bits and throws it with its place.
 */
#include "console/base/errors.h"

void RaiseError(int errorNumber, CodeLocation where) {
  throw RaisedError{static_cast<std::uint16_t>(errorNumber), where};
}
