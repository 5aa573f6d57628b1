#pragma once

#include "expression/evaluator.h"

#include <bitset>
#include <cstddef>
#include <string>
#include <string_view>

// The first, plainly written evaluator: the shipped one must give the same text for every input.
namespace vq::reference {

// Where the shipped evaluator reads an expression otherwise than the plain rewriting, so that an
// ordinary expression means what it says. Each can be switched off to give the plain rewriting.
enum class Mend : std::size_t {
    // After "(", "*", "/", "^" or "mod" a run of signs holding a "-" is its net sign, settled
    // before a negated group is wrapped and at every folding: 2*--0.5 is 2*0.5, 7/--(4) is 7/(4).
    UnarySignRuns,
    // A negative function value before "^" is an enclosed base: cos(120)^2 is (-0.5)^2. Not
    // where the letters before the name end in a name, which would take the "(": intint(-2.5)^2.
    EnclosedFunctionValue,
    // -(x)^y after "*", "/", "^" or "mod" is the negation of the power, and after "mod" a
    // negated group is wrapped as after "*": 3*-(2)^2 is 3*(-(2^2)), 7mod-(2) is 7mod(-2).
    NegatedGroupPower,
    // The leading "+" and the blanks of a plain group before "^" go: (+5)^2 is (5)^2.
    PlainPowerBase,
    // A negative plain group after "+" or "-" takes its factorial before its parentheses go:
    // 2+(-0.5)! is 2+1.77245385090547, not 2-(0.5!).
    NegativeGroupFactorial,
    // The sign of a zero base counts: -0^0 is -(0^0) = -1, as -2^0 is -1.
    ZeroBaseSign,
    // A minus that only negates (after "*", "/", "^" or "mod", or at the start or after "(" once
    // preparation is done) before a group with a factorial negates the factorial: the group is
    // not wrapped, and its factorial is taken before its parentheses go. 2*-(3)! is 2*-6.
    NegatedGroupFactorial,
    // A function's value before a factorial is read as a group is (the three mends of groups
    // and factorials): 2+sin(-30)! is 2+(-0.5)!, -sqr(9)! is -(3)!, the factorial taken in the
    // function step.
    FunctionValueFactorial,
    // A negative group's factorial before "^" is taken before its parentheses go where the power
    // step would misread it (after "^" or "mod", or a negative factorial), and a negative
    // factorial stays in them as an enclosed base: (-1.5)!^2 is (-3.54490770181094)^2.
    FactorialPowerBase,
    // A run of signs at the text's start before "(" that folds to "-" or to nothing is folded
    // before negated groups are wrapped: -+(3)! is -(3)!, read as -1*(3)!; --(3.2)! is (3.2)!.
    LeadingSignRun,
    Count
};

using Mends = std::bitset<static_cast<std::size_t>(Mend::Count)>;

inline Mends allMends()
{
    return Mends().set();
}

// With every mend, as the shipped evaluator reads.
std::string EvaluateExpression(std::string_view expression, std::string_view previousAnswer,
                               AngleUnit unit) noexcept;

// With the mends given; applied, when given, is set to the mends that changed a step of this
// evaluation from what the plain rewriting does there. Where none did, the result is the plain
// rewriting's.
std::string EvaluateExpression(std::string_view expression, std::string_view previousAnswer,
                               AngleUnit unit, Mends mends, Mends* applied = nullptr) noexcept;

} // namespace vq::reference
