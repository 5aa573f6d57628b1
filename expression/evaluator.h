#pragma once

#include <string>
#include <string_view>

namespace vq {

enum class AngleUnit { Degrees, Radians, Grads };

// Gives the text for the output field: a number, a fraction or a failure text ("Syntax error",
// "Error"). previousAnswer is what "ans" stands for.
std::string EvaluateExpression(std::string_view expression, std::string_view previousAnswer,
                               AngleUnit unit) noexcept;

} // namespace vq
