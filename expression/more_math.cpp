#include "expression/more_math.h"

#include "app/math_error.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace vq::MoreMath {
namespace {

using checked::finite;

// The sum of the Gamma integral written to 15 significant digits: the integration stops when a
// term no longer changes this text.
std::string_view sumText(double sum, std::array<char, 32>& buffer)
{
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), sum,
                                       std::chars_format::scientific, 14);
    return {buffer.data(), static_cast<std::size_t>(written.ptr - buffer.data())};
}

// Gamma(b) for 170 < b < 171 by the midpoint rule over t^(b-1) * e^-t, whose peak near b - 1
// keeps every term of the sum inside the double range.
double gammaNear170(double b)
{
    const double h = 10.0 / 3.0;
    double t = h / 2;
    double sum = 0;
    std::array<char, 32> before{};
    std::array<char, 32> after{};
    while (true) {
        const std::string_view oldText = sumText(sum, before);
        sum += h * std::exp((b - 1) * std::log(t) - t);
        t += h;
        if (sumText(sum, after) == oldText) {
            return sum;
        }
    }
}

double wholeFactorial(double x)
{
    if (x < 0) {
        throw MathError(MathFault::InvalidArgument);
    }
    if (x > 170) {
        throw MathError(MathFault::Overflow); // 171! leaves the double range
    }
    const int n = static_cast<int>(x);
    double product = 1;
    for (int i = 2; i <= n; ++i) {
        product *= i;
    }
    return product;
}

double fractionalFactorial(double x)
{
    const double f = x - std::floor(x);
    double b = f + 170;
    double s = gammaNear170(b);
    if (x + 1 > b) {
        // Gamma(x + 1) for 170 < x < 171 walks up; from about x = 170.62 on it overflows.
        while (b + 0.5 < x + 1) {
            s = finite(s * b);
            b += 1;
        }
        return s;
    }
    // Gamma(b - 1) = Gamma(b) / (b - 1), down to b = x + 1.
    while (b > x + 1.5) {
        b -= 1;
        s /= b;
        if (s == 0) {
            return 0; // far below zero the value underflows; stop instead of walking on
        }
    }
    return finite(s);
}

} // namespace

double GetPi()
{
    return 4 * std::atan(1.0);
}

double DegreesToRadians(double x)
{
    return finite(x * GetPi() / 180);
}

double RadiansToDegrees(double x)
{
    return finite(x * 180 / GetPi());
}

double GradsToDegrees(double x)
{
    return finite(x * 9 / 10);
}

double DegreesToGrads(double x)
{
    return finite(x * 10 / 9);
}

double GradsToRadians(double x)
{
    return DegreesToRadians(GradsToDegrees(x));
}

double RadiansToGrads(double x)
{
    return DegreesToGrads(RadiansToDegrees(x));
}

double SinDeg(double x)
{
    return std::sin(DegreesToRadians(x));
}

double CosDeg(double x)
{
    return std::cos(DegreesToRadians(x));
}

double TanDeg(double x)
{
    return finite(std::tan(DegreesToRadians(x)));
}

double SinGrad(double x)
{
    return std::sin(GradsToRadians(x));
}

double CosGrad(double x)
{
    return std::cos(GradsToRadians(x));
}

double TanGrad(double x)
{
    return finite(std::tan(GradsToRadians(x)));
}

double AsnRad(double x)
{
    if (x == 1) {
        return GetPi() / 2;
    }
    if (x == -1) {
        return -GetPi() / 2;
    }
    return std::atan(checked::quotient(x, checked::squareRoot(1 - x * x)));
}

double AcsRad(double x)
{
    if (x == 1) {
        return 0;
    }
    if (x == -1) {
        return GetPi();
    }
    return std::atan(checked::quotient(-x, checked::squareRoot(1 - x * x))) + GetPi() / 2;
}

double AsnDeg(double x)
{
    return RadiansToDegrees(AsnRad(x));
}

double AcsDeg(double x)
{
    return RadiansToDegrees(AcsRad(x));
}

double AtnDeg(double x)
{
    return RadiansToDegrees(std::atan(x));
}

double AsnGrad(double x)
{
    return RadiansToGrads(AsnRad(x));
}

double AcsGrad(double x)
{
    return RadiansToGrads(AcsRad(x));
}

double AtnGrad(double x)
{
    return RadiansToGrads(std::atan(x));
}

double Log10(double x)
{
    return checked::naturalLog(x) / std::log(10.0);
}

double Modulo(double a, double b)
{
    if (b == 0) {
        throw MathError(MathFault::DivisionByZero);
    }
    return finite(a - b * std::trunc(finite(a / b)));
}

double Factorial(double x)
{
    finite(x);
    return x == std::trunc(x) ? wholeFactorial(x) : fractionalFactorial(x);
}

} // namespace vq::MoreMath
