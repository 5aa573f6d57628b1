/*
 * Gives MathError its user text and wraps the standard math functions. Each wrapper first checks
 * its own domain, then passes the result through finite, which turns a not-a-number into an
 * invalid argument and an infinity into an overflow.
 */
#include "app/math_error.h"

#include <cmath>

namespace vq {

const char* MathError::what() const noexcept
{
    switch (m_fault) {
    case MathFault::DivisionByZero:
        return "Division by zero";
    case MathFault::InvalidArgument:
        return "Invalid argument";
    case MathFault::Overflow:
        return "Overflow";
    }
    // Reached only for a fault value outside the enum's three named ones.
    return "Invalid argument";
}

namespace checked {

double finite(double value)
{
    if (std::isnan(value)) {
        throw MathError(MathFault::InvalidArgument);
    }
    if (std::isinf(value)) {
        throw MathError(MathFault::Overflow);
    }
    return value;
}

double quotient(double dividend, double divisor)
{
    // Checked before dividing, because 1/0 would give an infinity that finite reports as an
    // overflow.
    if (divisor == 0) {
        throw MathError(MathFault::DivisionByZero);
    }
    return finite(dividend / divisor);
}

double squareRoot(double value)
{
    if (value < 0) {
        throw MathError(MathFault::InvalidArgument);
    }
    return finite(std::sqrt(value));
}

double naturalLog(double value)
{
    if (value <= 0) {
        throw MathError(MathFault::InvalidArgument);
    }
    return finite(std::log(value));
}

double exponential(double value)
{
    return finite(std::exp(value));
}

double power(double base, double exponent)
{
    // Without this check, pow(0, -1) gives an infinity that finite would report as an overflow.
    if (base == 0 && exponent < 0) {
        throw MathError(MathFault::DivisionByZero);
    }
    return finite(std::pow(base, exponent)); // a negative base with a fraction gives a NaN
}

} // namespace checked
} // namespace vq
