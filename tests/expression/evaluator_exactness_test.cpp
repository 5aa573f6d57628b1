#include "app/number_text.h"
#include "expression/evaluator.h"
#include "tests/expression/reference_evaluator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

// Ordinary arithmetic as a user types it, evaluated by the calculator and, independently, by a
// plain recursive-descent reading in long double that carries a bound on the error that rounding
// every intermediate result to 15 significant digits may add. A result outside that bound is
// wrong; so is "Error" for a value, a value for a failure, or a result that changes when the
// whole expression is put in parentheses.
namespace {

using vq::AngleUnit;
using Real = long double;

// Half a unit of the 15th significant digit, relative: what writing an intermediate result adds.
constexpr Real kDigits = 5e-15L;
// A few units of the last place of a double: what one operation or conversion in doubles adds.
constexpr Real kDouble = 4.5e-16L;
// First-order bounds can fall short where terms multiply; this is the margin they are given.
constexpr Real kMargin = 4;
constexpr Real kLargest = DBL_MAX;
// Below this a result is no longer an ordinary number: doubles lose digits there.
constexpr Real kTiny = 1e-290L;

// Expressions of integers and decimals, the five operators, parentheses, unary minus, the
// functions sin, cos, tan, sqr, log, ln, abs and int, and factorials of groups and function
// values, from a fixed start.
class ArithmeticGenerator
{
public:
    explicit ArithmeticGenerator(std::uint32_t start)
        : m_random(start)
    {}

    std::string expression()
    {
        std::string text;
        appendSum(text, 0);
        return text;
    }

private:
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

    void appendNumber(std::string& text)
    {
        text += std::to_string(below(4) == 0 ? below(1000) : below(13));
        if (chance(0.25)) {
            text += '.';
            for (int digits = 1 + below(2); digits > 0; --digits) {
                text += static_cast<char>('0' + below(10));
            }
        }
    }

    void appendSum(std::string& text, int depth)
    {
        appendTerm(text, depth);
        for (int terms = below(depth > 0 ? 2 : 3); terms > 0; --terms) {
            text += chance(0.5) ? "+" : "-";
            appendTerm(text, depth);
        }
    }

    void appendTerm(std::string& text, int depth)
    {
        appendUnary(text, depth);
        for (int factors = below(2); factors > 0; --factors) {
            const int op = below(7);
            text += op < 3 ? "*" : op < 6 ? "/" : " mod ";
            appendUnary(text, depth);
        }
    }

    void appendUnary(std::string& text, int depth)
    {
        if (chance(0.15)) {
            text += '-';
            if (chance(0.05)) {
                text += '-';
            }
        }
        appendPower(text, depth);
    }

    void appendPower(std::string& text, int depth)
    {
        if (appendPrimary(text, depth) && chance(0.25)) {
            text += '!';
        }
        if (!chance(0.15)) {
            return;
        }
        text += '^';
        switch (below(6)) {
        case 0:
            text += '-';
            [[fallthrough]];
        case 1:
        case 2:
            text += std::to_string(below(4));
            break;
        case 3:
            text += "0.5";
            break;
        case 4:
            text += '(' + std::to_string(below(13)) + (chance(0.5) ? "-" : "/") +
                    std::to_string(1 + below(12)) + ')';
            break;
        default:
            // A factorial, negated or not, as the exponent: 2^-(3-1)!.
            text += chance(0.5) ? "-(" : "(";
            text += std::to_string(below(4)) + (chance(0.5) ? "-" : "/") +
                    std::to_string(1 + below(4)) + ")!";
            break;
        }
    }

    // Whether it wrote a group or a function call.
    bool appendPrimary(std::string& text, int depth)
    {
        static constexpr std::string_view kFunctions[] = {"sin(", "cos(", "tan(", "sqr(",
                                                          "log(", "ln(",  "abs(", "int("};
        if (depth > 1 || !chance(depth == 0 ? 0.35 : 0.2)) {
            appendNumber(text);
            return false;
        }
        text += chance(0.4) ? std::string_view("(")
                            : kFunctions[below(static_cast<int>(std::size(kFunctions)))];
        appendSum(text, depth + 1);
        text += ')';
        return true;
    }

    std::mt19937 m_random;
};

// A value with a bound on how far the calculator's result for it may lie, or why there is none:
// the expression fails, or a failure or a jump (int, mod, a pole) lies within the bound, so that
// 15-digit rounding alone can decide the outcome.
struct Exact
{
    enum class Kind { Value, Fails, IllConditioned };
    Kind kind = Kind::Value;
    Real value = 0;
    Real error = 0;       // 0: the calculator holds this value exactly
    std::string_view why; // what left an ill-conditioned case out

    static Exact fails() { return {Kind::Fails, 0, 0, {}}; }
    static Exact illConditioned(std::string_view why) { return {Kind::IllConditioned, 0, 0, why}; }
    static Exact of(Real value, Real error) { return {Kind::Value, value, error, {}}; }
    bool isValue() const { return kind == Kind::Value; }
};

// A result as the calculator writes it: exact when its operands were and the value has a 15-digit
// text; otherwise the error grows by the rounding of the operation and of the text.
Exact written(Real value, Real error, bool exactOperation)
{
    if (!std::isfinite(value) || std::fabs(value) - error > kLargest) {
        return Exact::fails();
    }
    if (std::fabs(value) + error > kLargest) {
        return Exact::illConditioned("at the end of the doubles' range");
    }
    if (value != 0 && std::fabs(value) + error < kTiny) {
        return Exact::illConditioned("below the doubles' range"); // where a result may become 0
    }
    if (exactOperation && error == 0) {
        const double asDouble = static_cast<double>(value);
        const std::optional<std::string> text = vq::numberToText(asDouble);
        if (static_cast<Real>(asDouble) == value && text &&
            vq::strictToDouble(*text) == std::optional<double>(asDouble)) {
            return Exact::of(value, 0);
        }
    }
    return Exact::of(value, error + std::fabs(value) * (kDigits + kDouble));
}

bool isWhole(Real x)
{
    return x == std::trunc(x);
}

// Reads the generator's expressions with the usual precedence: a factorial binds most tightly,
// unary minus less tightly than "^" (-2^2 is -4, -(3)!^2 is -36, 2^-1^2 is 2^-(1^2)), "^" groups
// to the right, "*", "/" and "mod" to the left. Angles are in degrees.
class ExactReader
{
public:
    explicit ExactReader(std::string_view text)
        : m_text(text)
    {}

    Exact read()
    {
        const Exact result = sum();
        skipBlanks();
        if (m_at != m_text.size()) {
            ADD_FAILURE() << "unread text in " << m_text;
        }
        return result;
    }

private:
    void skipBlanks()
    {
        while (m_at < m_text.size() && m_text[m_at] == ' ') {
            ++m_at;
        }
    }

    bool take(std::string_view token)
    {
        skipBlanks();
        if (m_text.substr(m_at).starts_with(token)) {
            m_at += token.size();
            return true;
        }
        return false;
    }

    Exact sum()
    {
        Exact left = term();
        while (true) {
            const bool plus = take("+");
            if (!plus && !take("-")) {
                return left;
            }
            const Exact right = term();
            left = combine(left, right, [&](Real a, Real ea, Real b, Real eb) {
                return written(plus ? a + b : a - b, ea + eb, true);
            });
        }
    }

    Exact term()
    {
        Exact left = unary();
        while (true) {
            char op = '\0';
            if (take("*")) {
                op = '*';
            } else if (take("/")) {
                op = '/';
            } else if (take("mod")) {
                op = 'm';
            } else {
                return left;
            }
            const Exact right = unary();
            left = combine(left, right, [&](Real a, Real ea, Real b, Real eb) {
                if (op == '*') {
                    return written(a * b, std::fabs(a) * eb + std::fabs(b) * ea + ea * eb, true);
                }
                return op == '/' ? quotient(a, ea, b, eb) : remainder(a, ea, b, eb);
            });
        }
    }

    Exact unary()
    {
        if (take("-")) {
            Exact operand = unary();
            operand.value = -operand.value;
            return operand;
        }
        return power();
    }

    Exact power()
    {
        Exact base = primary();
        if (take("!")) {
            base = base.isValue() ? factorial(base.value, base.error) : base;
        }
        if (!take("^")) {
            return base;
        }
        const Exact exponent = unary();
        return combine(base, exponent, &ExactReader::raise);
    }

    Exact primary()
    {
        if (take("(")) {
            const Exact inner = sum();
            expectClose();
            return inner;
        }
        static constexpr std::string_view kNames[] = {"sin(", "cos(", "tan(", "sqr(",
                                                      "log(", "ln(",  "abs(", "int("};
        for (const std::string_view name : kNames) {
            if (take(name)) {
                const Exact argument = sum();
                expectClose();
                return argument.isValue() ? apply(name, argument.value, argument.error) : argument;
            }
        }
        return number();
    }

    void expectClose()
    {
        if (!take(")")) {
            ADD_FAILURE() << "no \")\" in " << m_text;
        }
    }

    Exact number()
    {
        skipBlanks();
        const std::size_t start = m_at;
        while (m_at < m_text.size() &&
               ((m_text[m_at] >= '0' && m_text[m_at] <= '9') || m_text[m_at] == '.')) {
            ++m_at;
        }
        const std::string digits(m_text.substr(start, m_at - start));
        if (digits.empty()) {
            ADD_FAILURE() << "no number at " << start << " in " << m_text;
            return Exact::fails();
        }
        const Real value = std::strtold(digits.c_str(), nullptr);
        const double asDouble = std::strtod(digits.c_str(), nullptr);
        return Exact::of(value, std::fabs(value - static_cast<Real>(asDouble)));
    }

    template <class Operation> static Exact combine(const Exact& a, const Exact& b, Operation op)
    {
        if (a.kind == Exact::Kind::IllConditioned) {
            return a;
        }
        if (b.kind == Exact::Kind::IllConditioned) {
            return b;
        }
        if (!a.isValue() || !b.isValue()) {
            return Exact::fails();
        }
        return op(a.value, a.error, b.value, b.error);
    }

    static Exact quotient(Real a, Real ea, Real b, Real eb)
    {
        if (std::fabs(b) <= eb || b == 0) {
            return eb == 0 ? Exact::fails() : Exact::illConditioned("a divisor near 0");
        }
        const Real q = a / b;
        return written(q, (ea + std::fabs(q) * eb) / (std::fabs(b) - eb), true);
    }

    // a - b * trunc(a / b): the remainder jumps where a / b passes a whole number other than 0.
    static Exact remainder(Real a, Real ea, Real b, Real eb)
    {
        if (std::fabs(b) <= eb || b == 0) {
            return eb == 0 ? Exact::fails() : Exact::illConditioned("a divisor near 0");
        }
        const Real q = a / b;
        const Real eq = (ea + std::fabs(q) * eb) / (std::fabs(b) - eb) + std::fabs(q) * kDouble;
        const Real low = std::trunc(q - eq);
        const Real high = std::trunc(q + eq);
        // Operands that doubles hold exactly give a correctly rounded a / b, which is whole
        // exactly when the quotient is.
        const bool exactOperands = ea == 0 && eb == 0;
        if (exactOperands ? low != high && !isWhole(q) : low != high || (q != 0 && isWhole(q))) {
            return Exact::illConditioned("mod where a/b is near a whole number");
        }
        const Real whole = std::trunc(q);
        const bool exact = exactOperands && (isWhole(q) || (isWhole(a) && isWhole(b)));
        return written(a - b * whole,
                       ea + std::fabs(whole) * eb + (exact ? 0 : std::fabs(a) * kDouble), exact);
    }

    static Exact raise(Real a, Real ea, Real b, Real eb)
    {
        const bool wholeExponent = eb == 0 && isWhole(b);
        if (wholeExponent && (b == 0 || b == 1)) {
            return Exact::of(b == 0 ? 1 : a, b == 0 ? 0 : ea); // exact in doubles too
        }
        if (std::fabs(a) <= ea) {
            if (ea != 0) {
                return Exact::illConditioned("a power of a base near 0"); // its sign unknown
            }
            if (std::fabs(b) <= eb && eb != 0) {
                return Exact::illConditioned("0 to an exponent near 0");
            }
            if (b < 0) {
                return Exact::fails(); // 0^-1
            }
            return written(b == 0 ? 1 : 0, 0, true);
        }
        if (a < 0 && !wholeExponent) {
            // A negative base takes whole exponents only; an exponent that only rounding keeps
            // from a whole number may fall either side.
            if (std::trunc(b - eb) != std::trunc(b + eb) || isWhole(b)) {
                return Exact::illConditioned("a negative base to an exponent near a whole number");
            }
            return Exact::fails();
        }
        const Real value = std::pow(a, b);
        const Real relative = std::fabs(b) * ea / (std::fabs(a) - ea) +
                              std::fabs(std::log(std::fabs(a))) * eb + kDouble;
        const bool exact = ea == 0 && wholeExponent && b >= 0 && isWhole(a);
        return written(value, exact ? 0 : std::fabs(value) * relative, exact);
    }

    // Whole numbers multiply up in doubles; Gamma(x + 1) of any other is integrated numerically:
    // as if of an x moved by the rounding of x + 170 and with a relative error that grows with
    // each step from 170 down or up to x (measured: under 6e-14 plus 2.2e-16 a step).
    static Exact factorial(Real x, Real ex)
    {
        if (ex == 0 && isWhole(x)) {
            if (x < 0 || x > 170) {
                return Exact::fails();
            }
            Real product = 1;
            for (int i = 2; i <= static_cast<int>(x); ++i) {
                product *= i;
            }
            // Exact in doubles up to 22!, whose odd part still fits in 53 bits.
            return written(product, x <= 22 ? 0 : std::fabs(product) * x * kDouble, true);
        }
        const Real moved = ex + std::ldexp(1.0L, -46);
        if (const Real pole = std::min<Real>(-1, std::floor(x + moved)); pole >= x - moved) {
            return Exact::illConditioned("a factorial near a negative whole number");
        }
        const Real value = std::tgamma(x + 1);
        const Real spread = std::max(std::fabs(std::tgamma(x + 1 - moved) - value),
                                     std::fabs(std::tgamma(x + 1 + moved) - value));
        const Real relative = 6e-14L + std::fabs(170 - x) * 2.2e-16L;
        return written(value, spread + std::fabs(value) * relative, false);
    }

    static Exact apply(std::string_view name, Real x, Real ex)
    {
        constexpr Real kPi = 3.141592653589793238462643383279502884L;
        if (name == "abs(") {
            return Exact::of(std::fabs(x), ex);
        }
        if (name == "int(") {
            if (std::trunc(x - ex) != std::trunc(x + ex)) {
                return Exact::illConditioned("int near a whole number");
            }
            return written(std::trunc(x), 0, true);
        }
        if (name == "sqr(") {
            if (x < -ex || (x < 0 && ex == 0)) {
                return Exact::fails();
            }
            if (x <= ex && ex != 0) {
                return Exact::illConditioned("sqr near 0");
            }
            const Real root = std::sqrt(x);
            // Correctly rounded, so a whole square's root is exact.
            return written(root, ex / (std::sqrt(x - ex) + root + kTiny), true);
        }
        if (name == "log(" || name == "ln(") {
            if (x < -ex || (x <= 0 && ex == 0)) {
                return Exact::fails();
            }
            if (x <= ex) {
                return Exact::illConditioned("log or ln near 0");
            }
            const Real scale = name == "log(" ? 1 / std::log(10.0L) : 1;
            const Real value = std::log(x) * scale;
            return written(value, ex / (x - ex) * scale + std::fabs(value) * kDouble, false);
        }
        if (x == 0 && ex == 0) {
            return Exact::of(name == "cos(" ? 1.0L : 0.0L, 0);
        }
        // Degrees to radians in doubles rounds the angle itself, however large it is.
        const Real angle = x * kPi / 180;
        const Real eAngle = ex * kPi / 180 + std::fabs(angle) * kDouble;
        const Real s = std::sin(angle);
        const Real c = std::cos(angle);
        if (name == "sin(") {
            return written(s, eAngle * std::fabs(c) + eAngle * eAngle + kDouble, false);
        }
        if (name == "cos(") {
            return written(c, eAngle * std::fabs(s) + eAngle * eAngle + kDouble, false);
        }
        if (std::fabs(c) <= 2 * eAngle) {
            return Exact::illConditioned("tan at a pole"); // tan(90), within the angle's rounding
        }
        const Real t = s / c;
        const Real slack = std::fabs(c) - eAngle;
        return written(t, eAngle / (slack * slack) + std::fabs(t) * kDouble, false);
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

enum class Verdict { Right, IllConditioned, WrongNumber, WrongError, NumberForFailure, Unlike };
constexpr int kVerdicts = 6;
constexpr std::string_view kVerdictNames[kVerdicts] = {"right",
                                                       "left out",
                                                       "wrong number",
                                                       "\"Error\" for a value",
                                                       "a number for a failure",
                                                       "unlike in parentheses"};

using Evaluator = std::function<std::string(const std::string&)>;

std::string shipped(const std::string& expression)
{
    return vq::EvaluateExpression(expression, "", AngleUnit::Degrees);
}

// The evaluator as first written: the plain rewriting, without the mends.
std::string plainRewriting(const std::string& expression)
{
    return vq::reference::EvaluateExpression(expression, "", AngleUnit::Degrees, {});
}

// Whether an evaluator's result for an expression is the exact value within the rounding of its
// intermediate results, and the same as for the expression in parentheses.
Verdict judge(const Evaluator& evaluate, const std::string& expression, const Exact& exact)
{
    const std::string result = evaluate(expression);
    if (evaluate("(" + expression + ")") != result) {
        return Verdict::Unlike;
    }
    if (exact.kind == Exact::Kind::IllConditioned) {
        return Verdict::IllConditioned;
    }
    const std::optional<double> number = vq::strictToDouble(result);
    if (exact.kind == Exact::Kind::Fails) {
        return number ? Verdict::NumberForFailure : Verdict::Right;
    }
    if (!number) {
        return Verdict::WrongError;
    }
    const Real tolerance = kMargin * exact.error + std::fabs(exact.value) * kDigits + kTiny;
    return std::fabs(static_cast<Real>(*number) - exact.value) <= tolerance ? Verdict::Right
                                                                            : Verdict::WrongNumber;
}

struct Tally
{
    int counts[kVerdicts] = {};
    std::map<std::string_view, int> leftOut; // by why
    std::map<std::string, int> wrongByMends; // the mends that apply to each wrong result
    std::vector<std::string> wrong;

    int count(Verdict verdict) const { return counts[static_cast<int>(verdict)]; }
};

Tally judgeGenerated(const Evaluator& evaluate, std::uint32_t start, int expressions)
{
    ArithmeticGenerator generate(start);
    Tally tally;
    for (int i = 0; i < expressions; ++i) {
        const std::string expression = generate.expression();
        const Exact exact = ExactReader(expression).read();
        const Verdict verdict = judge(evaluate, expression, exact);
        ++tally.counts[static_cast<int>(verdict)];
        if (verdict == Verdict::IllConditioned) {
            ++tally.leftOut[exact.why];
        } else if (verdict != Verdict::Right) {
            tally.wrong.push_back(std::string(kVerdictNames[static_cast<int>(verdict)]) + ": " +
                                  expression + " = " + evaluate(expression));
            vq::reference::Mends applied;
            vq::reference::Mends appliedInParentheses;
            vq::reference::EvaluateExpression(expression, "", AngleUnit::Degrees,
                                              vq::reference::allMends(), &applied);
            vq::reference::EvaluateExpression("(" + expression + ")", "", AngleUnit::Degrees,
                                              vq::reference::allMends(), &appliedInParentheses);
            ++tally.wrongByMends[(applied | appliedInParentheses).to_string()];
        }
    }
    return tally;
}

std::string describe(const Tally& tally, std::size_t examples)
{
    std::string text;
    for (int k = 0; k < kVerdicts; ++k) {
        text += std::string(kVerdictNames[k]) + ": " + std::to_string(tally.counts[k]) + "\n";
    }
    for (const auto& [why, count] : tally.leftOut) {
        text += "  left out, " + std::string(why) + ": " + std::to_string(count) + "\n";
    }
    for (const auto& [mends, count] : tally.wrongByMends) {
        text += "  wrong where the mends " + mends + " apply: " + std::to_string(count) + "\n";
    }
    for (std::size_t i = 0; i < std::min(tally.wrong.size(), examples); ++i) {
        text += "  " + tally.wrong[i] + "\n";
    }
    return text;
}

// The reader itself, on values it must know: precedence, failures and the cases it leaves out.
TEST(EvaluatorExactness, ReaderKnowsTheUsualReading)
{
    const struct
    {
        std::string_view expression;
        Exact::Kind kind;
        Real value;
    } cases[] = {
        {"2+3*4", Exact::Kind::Value, 14},
        {"-2^2", Exact::Kind::Value, -4},
        {"-0^0", Exact::Kind::Value, -1},
        {"2^-1^2", Exact::Kind::Value, 0.5},
        {"2^3^2", Exact::Kind::Value, 512},
        {"3*-(2)^2", Exact::Kind::Value, -12},
        {"cos(120)^2", Exact::Kind::Value, 0.25},
        {"7 mod -(2)", Exact::Kind::Value, 1},
        {"-7 mod 3", Exact::Kind::Value, -1},
        {"10-2+3", Exact::Kind::Value, 11},
        {"int(-2.5)^2", Exact::Kind::Value, 4},
        {"2*-(3)!", Exact::Kind::Value, -12},
        {"-(3)!^2", Exact::Kind::Value, -36},
        {"-sin(30)!", Exact::Kind::Value, -0.886226925452758013649L},
        {"(0-1.5)!^2", Exact::Kind::Value, 12.5663706143591729539L},
        {"(0-3)!", Exact::Kind::Fails, 0},
        {"171!", Exact::Kind::Fails, 0},
        {"(1/3*3-2)!", Exact::Kind::IllConditioned, 0},
        {"1/0", Exact::Kind::Fails, 0},
        {"0^-1", Exact::Kind::Fails, 0},
        {"(0-8)^0.5", Exact::Kind::Fails, 0},
        {"sqr(0-1)", Exact::Kind::Fails, 0},
        {"tan(90)", Exact::Kind::IllConditioned, 0},
        {"1/(1/3*3-1)", Exact::Kind::IllConditioned, 0},
        {"int(1/3*3)", Exact::Kind::IllConditioned, 0},
        {"(0-8)^(1/3*3)", Exact::Kind::IllConditioned, 0},
    };
    for (const auto& [expression, kind, value] : cases) {
        SCOPED_TRACE(expression);
        const Exact exact = ExactReader(expression).read();
        EXPECT_EQ(exact.kind, kind);
        if (kind == Exact::Kind::Value) {
            EXPECT_LE(std::fabs(exact.value - value), std::fabs(value) * 1e-15L);
        }
    }
}

// Every generated expression gives its value within the rounding of its intermediate results,
// and the same in parentheses. Left out are only the cases where that rounding alone can decide
// the outcome: a jump of int or mod, a failure or a pole within the rounding.
TEST(EvaluatorExactness, GivesTheExactValueWithin15DigitRounding)
{
    constexpr int kExpressions = 5'000;
    const Tally tally = judgeGenerated(shipped, 2025, kExpressions);
    EXPECT_EQ(tally.count(Verdict::Right) + tally.count(Verdict::IllConditioned), kExpressions)
        << describe(tally, 40);
    // A few in a hundred at most, so that the check keeps its reach.
    EXPECT_LT(tally.count(Verdict::IllConditioned), kExpressions / 20) << describe(tally, 0);
}

// The long measurement, of the shipped evaluator and of the plain rewriting it mends: run with
// --gtest_also_run_disabled_tests.
TEST(EvaluatorExactness, DISABLED_Measures100000Expressions)
{
    std::cout << "shipped:\n" << describe(judgeGenerated(shipped, 1, 100'000), 20);
    std::cout << "plain rewriting:\n" << describe(judgeGenerated(plainRewriting, 1, 100'000), 20);
}

} // namespace
