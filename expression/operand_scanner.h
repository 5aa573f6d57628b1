#pragma once

#include <cstdint>
#include <string_view>

// Finds the operand on one side of a two-operand operator inside the evaluator's working text,
// from the characters alone: no precedence, no reading of numbers, no failure.
namespace vq {

enum class ScanDirection { Forward, Backward };

struct OperandScan
{
    // Positions count from 1. Forward the operand's last position, backward its first; the anchor
    // itself when the operand is empty.
    std::int32_t farEnd = 0;
    bool percent = false;   // the operand, without its "!", ends with "%"
    bool factorial = false; // the operand, without its "%", ends with "!"
    bool enclosed = false;  // the operand begins with "(" and ends with ")"
};

// Walks from the operator at anchor (not part of the operand) forward for the right operand or
// backward for the left one. A sign belongs to the operand where it cannot be an operator, and an
// exponent ("1E-5", "1E+5", "1E5") stays with its number. The text is shorter than 2^31 characters.
OperandScan ScanOperand(std::string_view text, std::int32_t anchor,
                        ScanDirection direction) noexcept;

} // namespace vq
