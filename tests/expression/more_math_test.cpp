/*
 * Tests the MoreMath functions (angle-unit trigonometry, inverse functions, Log10, Modulo and
 * Factorial) by comparing each result's display text from numberToText, so values are checked as
 * the calculator shows them. Table-driven tests pair a label, a callable and the expected text or
 * fault, and SCOPED_TRACE names the failing case. Factorials with a fraction are checked against
 * std::tgamma(x + 1) within a relative tolerance. Failures are checked by catching MathError and
 * comparing its fault kind.
 */
#include "app/math_error.h"
#include "app/number_text.h"
#include "expression/more_math.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string_view>

namespace {

namespace mm = vq::MoreMath;

// Results are compared as the calculators show them: 15 significant digits.
std::string shown(double value)
{
    // A result with no text gives "not finite", which no expected text in the tables equals, so
    // that case fails.
    return vq::numberToText(value).value_or("not finite");
}

TEST(MoreMath, TrigonometryByAngleUnit)
{
    const struct
    {
        std::string_view name;
        std::function<double()> call;
        std::string_view text;
    } cases[] = {
        {"SinDeg(30)", [] { return mm::SinDeg(30); }, "0.5"},
        {"CosDeg(90)", [] { return mm::CosDeg(90); }, "6.12323399573677E-17"},
        {"TanDeg(90)", [] { return mm::TanDeg(90); }, "1.63312393531954E+16"},
        {"SinGrad(200)", [] { return mm::SinGrad(200); }, "1.22464679914735E-16"},
        {"AsnGrad(1)", [] { return mm::AsnGrad(1); }, "100"},
        {"AcsDeg(-1)", [] { return mm::AcsDeg(-1); }, "180"},
        {"AtnDeg(1)", [] { return mm::AtnDeg(1); }, "45"},
        {"AsnDeg(0.5)", [] { return mm::AsnDeg(0.5); }, "30"},
        {"AcsGrad(0)", [] { return mm::AcsGrad(0); }, "100"},
        {"AtnGrad(-1)", [] { return mm::AtnGrad(-1); }, "-50"},
        {"RadiansToGrads(pi)", [] { return mm::RadiansToGrads(mm::GetPi()); }, "200"},
        {"Log10(1000)", [] { return mm::Log10(1000); }, "3"},
        {"Modulo(7, 3)", [] { return mm::Modulo(7, 3); }, "1"},
        {"Modulo(-7, 3)", [] { return mm::Modulo(-7, 3); }, "-1"},
        {"Modulo(7.5, 2)", [] { return mm::Modulo(7.5, 2); }, "1.5"},
    };
    for (const auto& [name, call, text] : cases) {
        SCOPED_TRACE(name);
        // Expected texts keep the rounding residue of the unit conversion, so CosDeg(90) must show
        // 6.12323399573677E-17 rather than 0.
        EXPECT_EQ(shown(call()), text);
    }
    // The ends of the inverse functions' domain are exact, with no division by zero.
    EXPECT_EQ(mm::AsnRad(1), mm::GetPi() / 2);
    // These compare doubles exactly, not display text, so the domain ends must match bit for bit.
    EXPECT_EQ(mm::AsnRad(-1), -mm::GetPi() / 2);
    EXPECT_EQ(mm::AcsRad(1), 0);
    EXPECT_EQ(mm::AcsRad(-1), mm::GetPi());
}

TEST(MoreMath, FactorialOfWholeNumbersIsTheExactProduct)
{
    EXPECT_EQ(mm::Factorial(0), 1);
    EXPECT_EQ(mm::Factorial(1), 1);
    EXPECT_EQ(mm::Factorial(5), 120);
    // 170 is the largest whole number whose factorial fits in a double; Factorial(171) is expected
    // to overflow below.
    EXPECT_EQ(shown(mm::Factorial(170)), "7.25741561530799E+306");
}

// The integral is summed to about twelve significant digits, so compare with the library's Gamma.
TEST(MoreMath, FactorialWithAFractionIsGammaOfTheNextNumber)
{
    // 170.5 and 170.6 must stay finite while 170.7 in the failure table overflows, so the overflow
    // bound lies between them.
    for (const double x : {0.5, -0.5, -1.5, 4.5, 0.03, 1e-9, -2.999, 99.25, 169.99, 170.5, 170.6}) {
        SCOPED_TRACE(x);
        const double expected = std::tgamma(x + 1);
        // The tolerance scales with the result: for 4.5, Gamma(5.5) is about 52.34, which allows
        // an error of about 5.2e-10. fabs keeps it positive for the negative results.
        EXPECT_NEAR(mm::Factorial(x), expected, std::fabs(expected) * 1e-11);
    }
    // Far below zero the walk-down underflows to 0 long before it would end.
    EXPECT_EQ(mm::Factorial(-1e15 + 0.5), 0);
}

TEST(MoreMath, FailuresThrowTheirKind)
{
    using vq::MathFault;
    const struct
    {
        std::string_view name;
        std::function<double()> call;
        MathFault fault;
    } cases[] = {
        {"AsnRad(1.5)", [] { return mm::AsnRad(1.5); }, MathFault::InvalidArgument},
        {"AcsDeg(-2)", [] { return mm::AcsDeg(-2); }, MathFault::InvalidArgument},
        {"Log10(0)", [] { return mm::Log10(0); }, MathFault::InvalidArgument},
        {"Log10(-1)", [] { return mm::Log10(-1); }, MathFault::InvalidArgument},
        {"Modulo(1, 0)", [] { return mm::Modulo(1, 0); }, MathFault::DivisionByZero},
        {"Factorial(-1)", [] { return mm::Factorial(-1); }, MathFault::InvalidArgument},
        {"Factorial(171)", [] { return mm::Factorial(171); }, MathFault::Overflow},
        {"Factorial(1e10)", [] { return mm::Factorial(1e10); }, MathFault::Overflow},
        {"Factorial(170.7)", [] { return mm::Factorial(170.7); }, MathFault::Overflow},
        {"SinDeg(1e308)", [] { return mm::SinDeg(1e308); }, MathFault::Overflow},
    };
    for (const auto& [name, call, fault] : cases) {
        SCOPED_TRACE(name);
        try {
            call();
            // Reached only when the call returns normally. Any exception other than MathError
            // escapes the loop and fails the test.
            ADD_FAILURE() << "no failure";
        } catch (const vq::MathError& error) {
            // The kind must match exactly. For example, Modulo(1, 0) must report DivisionByZero,
            // while Log10(0) reports InvalidArgument.
            EXPECT_EQ(error.fault(), fault);
        }
    }
}

} // namespace
