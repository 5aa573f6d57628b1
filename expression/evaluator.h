#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vq {

enum class AngleUnit { Degrees, Radians, Grads };

// Gives the text for the output field: a number, a fraction or a failure text ("Syntax error",
// "Error"). previousAnswer is what "ans" stands for.
std::string EvaluateExpression(std::string_view expression, std::string_view previousAnswer,
                               AngleUnit unit) noexcept;

// One decimal number as the strict conversion reads it, with no parenthesis.
bool IsPlainNumber(std::string_view text) noexcept;

// Non-overlapping occurrences of find; 0 for an empty find.
std::int32_t CountOccurrences(std::string_view text, std::string_view find) noexcept;

// Rounds to places decimals (negative places round to tens, hundreds...), halves away from zero.
// Throws MathError when 10^places or the scaled value leaves the double range.
double RoundToPlaces(double value, std::int32_t places);

// The fraction with the smallest denominator whose 15-digit text matches the value's ("5/2"),
// or the value's own text for a whole value or when none is found within a million candidates.
// Throws MathError for a value that is not finite.
std::string GetFractionStr(double value);

bool IsNegative(double value) noexcept;

} // namespace vq
