// Number readings and number texts shared by the whole program.
//
// Every number the window keeps in a box uses "." as decimal separator. Two
// readings of a text exist and each caller states which one it uses:
//   lenient - the leading number of the text, 0 when the text starts with none;
//   strict  - the whole text (blanks around it allowed) must be a number, else
//             the step that reads it fails (StepFailure).
// Arithmetic without a defined result (division by zero, log of a value that
// is not positive, a 16-bit overflow) throws StepFailure too: the statement
// that needs it fails; see failure.h for the two ways a caller reacts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/failure.h"

namespace harvel {

// Leading number of `text`: optional blanks, optional sign, digits with an
// optional "." and fraction, optional exponent (E or D). 0 when the text does
// not begin with a number. Never fails. "1:30" gives 1, "150,5" gives 150.
double lenientNumber(std::string_view text);

// The whole text as a number, blanks around it allowed; nullopt for an empty
// text, trailing letters, a lone sign or point, or a value beyond double.
std::optional<double> parseNumber(std::string_view text);

// parseNumber, throwing StepFailure where it gives nullopt.
double strictNumber(std::string_view text);

// Nearest whole number, halves to the even neighbour, as a 16-bit integer.
// Throws StepFailure outside -32768..32767 (and for NaN).
std::int16_t toInt16(double x);

// Nearest whole number, halves to even, as a 32-bit integer; throws outside
// the 32-bit range.
std::int32_t toInt32(double x);

// Strict reading rounded halves-to-even into 16 bits: how width, fill-style
// and colour boxes are read.
std::int16_t strictWhole(std::string_view text);

// Largest whole number not above x.
double floorValue(double x);

// x rounded to single precision.
inline double roundToSingle(double x) { return static_cast<double>(static_cast<float>(x)); }

// Checked arithmetic: each throws StepFailure where the result is undefined or
// not finite.
double checkedDiv(double a, double b);
double checkedLog(double x);
double checkedExp(double x);
double requireFinite(double x);

// Default text of a number: at most 15 significant digits, "." as separator,
// no leading blank, no trailing zeros, no point for a whole number, "0" before
// the point below 1, "-" for a negative value. Very large or very small
// magnitudes use the exponent form "1E+20", "1E-05".
std::string defaultText(double x);

// Default text of a single-precision value: at most 7 significant digits.
std::string defaultTextSingle(float x);

// Default text with one blank in front when the number is not negative.
std::string signedText(double x);

// Replaces every "," by ".".
std::string commaToPoint(std::string_view text);

}  // namespace harvel
