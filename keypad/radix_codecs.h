#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The keypad's texts for Roman numerals, hexadecimal, octal and binary. The writers take the value
// rounded halves to even; only a value of at least 1 has a text, so zero and negatives give "".
// A value that rounds outside the 32-bit signed range throws vq::MathError (Overflow).
namespace vq {

std::string GetDecHexStr(double xDecimal);
std::string GetDecOctStr(double xDecimal);
std::string GetDecBinStr(double xDecimal);
// One "M" per thousand with no upper limit, so 2147483647 gives 2147483 letters M and DCXLVII.
std::string GetDecRomanStr(double xDecimal);

// "0" to "9", "A" to "F" for 0 to 15; "" for anything else.
std::string GetHexDigit(std::int16_t iDigit);

// Reads the leading decimal digits, each weighted by its power of two, and ignores whatever
// follows them, so the cleared display "0." reads as 0 like in the other modes. A digit 2 to 9
// counts with its own value ("12" gives 4). Throws vq::MathError (Overflow) beyond the double
// range and for any text longer than 1,024 characters.
double GetBinDecNum(std::string_view sBinStr);

// Reads thousands, hundreds, tens and units in turn, each stage taking the canonical symbols or
// their additive forms (IIII, DCCCC); reading stops at the first character the next stage cannot
// take, so "IM" gives 1, and lower case, "" and "0." give 0.
double GetRomanDecNum(std::string_view sRomanStr) noexcept;
// How many leading characters GetRomanDecNum reads: the whole text is one numeral when that is
// its length ("IIII" and "MCMXCIV" are, "IM" and "MCMC" are not).
std::size_t RomanNumeralLength(std::string_view sRomanStr) noexcept;

} // namespace vq
