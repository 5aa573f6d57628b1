#pragma once

#include <exception>

// The one way a calculation fails inside the core. Math functions throw MathError instead of
// giving an infinity or a not-a-number; the entry point that owns the user's text catches it.
namespace vq {

enum class MathFault { DivisionByZero, InvalidArgument, Overflow };

class MathError : public std::exception
{
public:
    explicit MathError(MathFault fault) noexcept
        : m_fault(fault)
    {}

    MathFault fault() const noexcept { return m_fault; }
    // A short description for the user: "Division by zero", "Invalid argument", "Overflow".
    const char* what() const noexcept override;

private:
    MathFault m_fault;
};

// The platform's math of doubles, failing where it would give an infinity or a not-a-number.
namespace checked {

// Overflow for an infinity, invalid argument for a not-a-number; otherwise the value itself.
double finite(double value);
double quotient(double dividend, double divisor); // division by zero for a zero divisor
double squareRoot(double value);                  // invalid argument below zero
double naturalLog(double value);                  // invalid argument at zero and below
double exponential(double value);                 // overflow beyond the double range
// Division by zero for zero to a negative power, invalid argument for a negative base with a
// fractional exponent, overflow beyond the double range.
double power(double base, double exponent);

} // namespace checked
} // namespace vq
