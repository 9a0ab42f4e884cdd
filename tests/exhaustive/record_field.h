#pragma once
// The numeric field formed the long way, as the model the formatter is held
// to: the value's 16-digit record, rounded again at the field's last place,
// laid out one char at a time.
#include <iterator>
#include <string>

#include "console/number/decimal_digits.h"
#include "console/number/number_format.h"

std::string RecordFieldText(Real value, const NumericField& field);
// The same from the value's record into `text`, room for 128 chars;
// returns the length.
std::size_t RecordFieldText(const DecimalDigitsRecord& unrounded, const NumericField& field, char* text);

// intPlaces, fracPlaces (the point and the places after it), exponent
// form: every field the program prints, and a few at the edges of the
// fixed form rounded in one step.
inline constexpr NumericField kFieldShapes[] = {
    {3, 3, false},   // ###.##, the report's temperature
    {6, 8, false},   // ######.#######, the report's values
    {2, 4, true},    // ##.###^^^^, the pressure in pascal
    {6, 3, false},   // ######.##, a table row's temperature
    {7, 4, false},   // #######.###
    {5, 7, false},   // #####.######
    {6, 7, false},   // ######.######
    {3, 0, false},   // ###, a gas's number
    {0, 3, false},   // .##
    {2, 1, false},   // ##.
    {1, 9, false},   // #.########, the most places rounded in one step
    {1, 10, false},  // #.#########, one more: the record's way
    {8, 9, false},   // ########.########, the widest field of two 8-char words
    {9, 3, false},   // #########.##, one integer place more: one 16-char word
};

// The field as a template writes it: "###.##", "##.###^^^^".
std::string FieldShapeText(const NumericField& field);
