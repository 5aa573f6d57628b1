#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// Number texts shared by every calculator. "." is the decimal point whatever the system locale,
// because the calculators write texts that they read back.
namespace vq {

// Reads one decimal number: an optional sign, digits with at most one "." ("12." and ".5"
// count), and an optional exponent "E" or "e" with an optional sign and digits. Spaces and tabs
// around it are allowed. No value for anything else (",", "&H", "." alone, letters) or for a
// magnitude beyond the double range; a magnitude too small for a double reads as 0.
std::optional<double> strictToDouble(std::string_view text) noexcept;

// Reads the longest leading number and never fails: "&H" reads hexadecimal digits, "&O" octal
// digits, otherwise a decimal number as above. Blanks are skipped; no number reads as 0. Hex
// and octal digits are read as an unsigned magnitude (FFFF is 65535), and a value beyond the
// double range stops at the largest double.
double lenientToDouble(std::string_view text) noexcept;

// At most 15 significant digits, no trailing zeros, "0" before a leading point, exponent form
// ("1E-05", "1.23456789012346E+17") below 1E-4 and from 1E+15. No text for an infinity or a
// not-a-number.
std::optional<std::string> numberToText(double value);

// Nearest integer, halves to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
double roundHalfEven(double value) noexcept;

// roundHalfEven as a 32-bit signed integer; no value outside its range or for a non-finite value.
// Inline because the fraction search calls it a million times.
inline std::optional<std::int32_t> toInt32(double value) noexcept
{
    // Also false for a not-a-number. Inside this range llrint rounds in the default rounding
    // mode, which nothing here changes: halves to even.
    if (!(value > -2147483649.0 && value < 2147483648.0)) {
        return std::nullopt;
    }
    const long long rounded = std::llrint(value);
    if (rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(rounded);
}

} // namespace vq
