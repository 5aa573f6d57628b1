#pragma once

#include "expression/evaluator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// How the evaluator's fuzz inputs are laid out: one byte picks the angle unit; the rest is the
// expression, then after the first newline the previous answer.
struct EvaluatorInput
{
    vq::AngleUnit unit = vq::AngleUnit::Degrees;
    std::string_view expression;
    std::string_view previousAnswer;
};

// The input is not empty.
inline EvaluatorInput readEvaluatorInput(const std::uint8_t* data, std::size_t size)
{
    EvaluatorInput input;
    input.unit = static_cast<vq::AngleUnit>(data[0] % 3);
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t newline = rest.find('\n');
    input.expression = rest.substr(0, newline);
    if (newline != std::string_view::npos) {
        input.previousAnswer = rest.substr(newline + 1);
    }
    return input;
}
