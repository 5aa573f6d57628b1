#pragma once

#include "expression/evaluator.h"

#include <string>
#include <string_view>

// The first, plainly written evaluator: the shipped one must give the same text for every input.
namespace vq::reference {

std::string EvaluateExpression(std::string_view expression, std::string_view previousAnswer,
                               AngleUnit unit) noexcept;

} // namespace vq::reference
