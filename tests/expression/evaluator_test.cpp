#include "app/math_error.h"
#include "app/number_text.h"
#include "expression/evaluator.h"
#include "tests/expression/fraction_search_reference.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <numeric>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vq::AngleUnit;
using vq::EvaluateExpression;

struct Case
{
    std::string_view input, expected;
};

void expectResults(std::initializer_list<Case> cases, std::string_view previousAnswer = "",
                   AngleUnit unit = AngleUnit::Degrees)
{
    for (const auto& [input, expected] : cases) {
        SCOPED_TRACE(testing::Message()
                     << '"' << input << "\" with answer \"" << previousAnswer << '"');
        EXPECT_EQ(EvaluateExpression(input, previousAnswer, unit), expected);
    }
}

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

TEST(EvaluateExpression, GroupsByPrecedenceAndCarries15Digits)
{
    expectResults({{"2+3*4", "14"},
                   {"10-2+3", "11"},
                   {"2^3^2", "512"},
                   {"-2^2", "-4"},
                   {"(-2)^2", "4"},
                   {"2*-3^2", "-18"},
                   {"-8^(1/3)", "-2"},
                   {"(-8)^(1/3)", "Error"},
                   {"1/3*3", "0.999999999999999"},
                   {"sqr(2)^2", "2.00000000000001"},
                   {"007", "7"},
                   {"0.00001", "1E-05"},
                   {"1e20*10", "1E+21"}});
}

TEST(EvaluateExpression, FoldsRunsOfSigns)
{
    expectResults({{"5--3", "8"},
                   {"5---3", "2"},
                   {"--5+3", "8"},
                   {"----5-3", "2"},
                   {"--5.0", "5"},
                   {"+5", "5"},
                   {"+5-3", "Error"},
                   {"2*+3", "Error"}});
}

TEST(EvaluateExpression, ReadsParenthesesAndImpliedProducts)
{
    expectResults({{"2(3)", "6"},
                   {"(2)(3)", "6"},
                   {"sin(30)2", "1"},
                   {"((2))", "2"},
                   {"2*-(3+4)", "-14"},
                   {"2*-((1+2)+3)", "-12"},
                   {"2/-(1+1)", "-1"},
                   {"2^-(1+1)", "0.25"}, // wrapped like after "*" and "/"
                   {"-(2+3)", "-5"},
                   {"5-(2)", "3"},
                   {"(1+2", "3"},
                   {"((1+2)*2", "6"},
                   {"1+2)", "Syntax error"},
                   {")(", "Syntax error"},
                   {"1)+(2", "Syntax error"},
                   {"()", "Error"}});
}

// Signs before a power or a factorial read as a user means them (degrees, no previous answer).
TEST(EvaluateExpression, ReadsSignsBeforePowersAndFactorialsAsMeant)
{
    expectResults({// A run of signs after "(", "*", "/", "^" or "mod" is its net sign, also before
                   // a negated group is wrapped.
                   {"(-sin(-30)+1)", "1.5"},
                   {"2*-sin(-30)", "1"},
                   {"7/--(4)", "1.75"},
                   {"8/+-(2)", "-4"},
                   {"(--5)^2", "25"},
                   {"2^--2", "4"},
                   {"7mod-+-2", "1"},
                   // A negative function value before "^" is an enclosed base.
                   {"cos(120)^2", "0.25"},
                   {"int(-2.5)^2", "4"},
                   {"-cos(120)^2", "-0.25"},
                   {"cos(120)^3", "-0.125"},
                   {"cos(120)^0.5", "Error"}, // as (-0.5)^0.5
                   {"2^cos(120)^2", "1.18920711500272"},
                   // A negated group before "^" is the negation of the power; after "mod" a
                   // negated group is read as after "*".
                   {"3*-(2)^2", "-12"},
                   {"2^-(2)^2", "0.0625"},
                   {"3*-(-3)^2", "-27"},
                   {"7 mod -(2)", "1"},
                   {"7 mod -(2)^2", "3"},
                   // A plain group before "^" loses its leading "+" and its blanks.
                   {"(+5)^2", "25"},
                   {"(\t+5\t)^2", "25"},
                   // A negative group after "+" or "-" takes its factorial before its parentheses
                   // go; marks read as the step that takes the operand reads them.
                   {"2+(-0.5)!", "3.77245385090547"},
                   {"2+(-0.5)!%", "2.01772453850905"},
                   {"2+(-0.5)!%^2", "3.00583031099998"},
                   {"2+(-3)!", "Error"},
                   // The sign of a zero base counts, as any base's does.
                   {"-0^0", "-1"},
                   {"2*-0^0", "-2"}});
    expectResults({{"cos(pi)^2", "1"}, {"2*-ans^2", "-50"}}, "-5", AngleUnit::Radians);
}

// Next to each of those: what already read as meant, and what is deliberate, stays as it was.
TEST(EvaluateExpression, KeepsWhatTheSignReadingsLeaveAlone)
{
    expectResults({{"-sin(-30)+1", "1.5"},
                   {"3*-2^2", "-12"},
                   {"-(2)^2", "-4"},
                   {"(-2)^2", "4"},
                   {"(-0)^0", "1"},
                   {"-8^(1/3)", "-2"},
                   {"(-8)^(1/3)", "Error"},
                   {"2^-(1+1)", "0.25"},
                   {"2*-(3+4)", "-14"},
                   {"5--3", "8"},
                   {"--5+3", "8"},
                   {"--+5-3", "Error"}, // the text's start keeps its own rule, as +5-3 does
                   {"+5-3", "Error"},
                   {"2*+3", "Error"},
                   {"2^++2", "Error"},
                   {"-1!", "Error"},
                   {"-3!", "Error"},
                   {"3*-2!", "Error"},
                   {"2+(0.5)!", "2.88622692545274"},
                   {"1-(-0.5)!", "-0.77245385090547"},
                   {"sin(180)", "1.22464679914735E-16"},
                   {"tan(90)", "1.63312393531954E+16"},
                   {"200+10%", "200.1"},
                   {"7mod-3", "1"},
                   {"1\t+1", "Error"}}); // a tab between tokens ends the operand
}

// A group, a function's value and an answer are each one operand of a factorial: a minus outside
// negates the factorial, a sign inside belongs to the operand. A typed number keeps its sign.
TEST(EvaluateExpression, ReadsFactorialsOfGroupsCallsAndAnswersAsMeant)
{
    expectResults({// A negated group after an operator, and a run of signs at the start.
                   {"2*-(3)!", "-12"},
                   {"10/-(2+1)!", "-1.66666666666667"},
                   {"2^-(2)!", "0.25"},
                   {"7 mod -(3)!", "1"},
                   {"2*-(-0.5)!", "-3.54490770181094"},
                   {"2*-(-3)!", "Error"},
                   {"-+(3)!", "-6"},
                   {"(-+(3)!)", "-6"},
                   {"2*-(3)!%", "-0.12"},
                   // A function's value.
                   {"2+sin(-30)!", "3.77245385090547"},
                   {"2-cos(120)!", "0.22754614909453"},
                   {"1+int(-2.5)!", "Error"},
                   {"-sqr(9)!", "-6"},
                   {"-abs(-3)!", "-6"},
                   {"-sin(30)!", "-0.886226925452736"},
                   // Before "^" the factorial is raised as a whole.
                   {"(-1.5)!^2", "12.5663706143586"},
                   {"2+(-1.5)!^2", "14.5663706143586"},
                   {"2^(-0.5)!^2", "8.82497782707529"},
                   {"-(2)!^2", "-4"},
                   {"3*-(2)!^2", "-12"},
                   // The README's examples of signs before factorials.
                   {"-3!", "Error"},
                   {"-1!", "Error"},
                   {"-0.5!", "1.77245385090547"},
                   {"5-3!", "-1"},
                   {"-(3!)", "-6"},
                   {"-(3)!", "-6"},
                   {"(-0.5)!", "1.77245385090547"},
                   {"2+(-0.5)!", "3.77245385090547"},
                   {"0.5!", "0.886226925452736"}});
    expectResults({{"2*-ans!", "Error"}, {"-ans!", "Error"}}, "-3");
    expectResults({{"2*-ans!", "-12"}, {"-ans!", "-6"}}, "3");
    expectResults({{"2*-ans!", "-3.54490770181094"}, {"ans!^2", "3.14159265358964"}}, "-0.5");
}

TEST(EvaluateExpression, MultipliesNamesWrittenNextToValues)
{
    expectResults({{"pi", "3.14159265358979"},
                   {"2pi", "6.28318530717958"},
                   {"pi2", "6.28318530717958"},
                   {"2 Pi", "6.28318530717958"},
                   {".5pi", "1.5707963267949"},
                   {"pipi", "9.86960440108934"},
                   {"2sin(30)", "1"},
                   {"sin(30)sin(30)", "0.25"},
                   {"3!sin(30)", "3"},
                   {"2ans", "0"},
                   {"1e5", "100000"},
                   {"2exp(0)", "2"},
                   {"epi", "Error"},
                   {"atan(1)", "Error"},
                   {"acos(1)", "Error"}});
}

TEST(EvaluateExpression, ComputesFunctionsInEachAngleUnit)
{
    struct UnitCase
    {
        std::string_view input;
        AngleUnit unit;
        std::string_view expected;
    };
    const UnitCase cases[] = {
        {"Sin(30)+Cos(60)*2^2-Log(100)/4", AngleUnit::Degrees, "2"},
        {"cos(90)", AngleUnit::Degrees, "6.12323399573677E-17"},
        {"tan(90)", AngleUnit::Degrees, "1.63312393531954E+16"},
        {"acs(-1)", AngleUnit::Degrees, "180"},
        {"atn(1)", AngleUnit::Degrees, "45"},
        {"sin(pi)", AngleUnit::Radians, "3.23108914886517E-15"},
        {"atn(1)*4", AngleUnit::Radians, "3.14159265358979"},
        {"asn(1)", AngleUnit::Radians, "1.5707963267949"},
        {"sin(200)", AngleUnit::Grads, "1.22464679914735E-16"},
        {"asn(1)", AngleUnit::Grads, "100"},
        {"tan(50)", AngleUnit::Grads, "1"},
        {"ln(1)+exp(0)", AngleUnit::Degrees, "1"},
        {"int(-2.5)", AngleUnit::Degrees, "-2"},
        {"abs(-3)", AngleUnit::Degrees, "3"},
        {"sqr(16)+sqr(9)", AngleUnit::Degrees, "7"},
        {"sqr(sqr(16))", AngleUnit::Degrees, "2"},
        {"sin(sin(sin(0)))", AngleUnit::Degrees, "0"},
    };
    for (const auto& [input, unit, expected] : cases) {
        SCOPED_TRACE(input);
        EXPECT_EQ(EvaluateExpression(input, "", unit), expected);
    }
}

TEST(EvaluateExpression, AppliesPercentAndFactorialMarks)
{
    expectResults({{"5!", "120"},
                   {"3!!", "6"},
                   {"5!%", "1.2"},
                   {"5%!", "1.2"},
                   {"50%*2", "1"},
                   {"200+10%", "200.1"},
                   {"3!%*1", "0.06"},              // factorial, then percent
                   {"3!%^1", "0.983549950553794"}, // percent, then factorial
                   {"170!", "7.25741561530799E+306"},
                   {"171!", "Error"},
                   {"-1!", "Error"},
                   {"%", "Error"}});
}

TEST(EvaluateExpression, TakesRemaindersWithTheSignOfTheDividend)
{
    expectResults({{"7mod3", "1"},
                   {"7 Mod 3", "1"},
                   {"-7mod3", "-1"},
                   {"7mod-3", "1"},
                   {"7.5mod2", "1.5"},
                   {"7mod0", "Error"}});
}

TEST(EvaluateExpression, KeepsExponentsWithTheirNumbers)
{
    expectResults({{"1E+5+2", "100002"},
                   {"2E-3*2", "0.004"},
                   {"2+1E5", "100002"},
                   {"2-1e5", "-99998"},
                   {"2*1E5", "200000"},
                   {"1e-5-1e-5", "0"},
                   {"2e", "Error"}});
}

TEST(EvaluateExpression, StandsAnsForThePreviousAnswer)
{
    const struct
    {
        std::string_view input, previousAnswer, expected;
    } cases[] = {
        {"ans", "", "0"},
        {"ans*4", "3/4", "3"},
        {"2ans", "-5", "-10"},
        {"ans^2", "-5", "25"},
        {"ans*2", "1E-05", "2E-05"},
        {"ans+1", "Error", "Error"},
        {"ans+1", "Syntax error", "Error"},
        {"ans+1", "ans", "Error"}, // an answer that names itself
    };
    for (const auto& [input, previousAnswer, expected] : cases) {
        SCOPED_TRACE(testing::Message() << input << " with answer " << previousAnswer);
        EXPECT_EQ(EvaluateExpression(input, previousAnswer, AngleUnit::Degrees), expected);
    }
}

TEST(EvaluateExpression, AppliesResultDirectivesRoundingFirst)
{
    expectResults({{"2.5>frac", "5/2"},
                   {"0.75>Frac", "3/4"},
                   {"-0.5>frac", "-1/2"},
                   {"0.333333333333333>frac", "1/3"},
                   {"-3>frac", "-3"},
                   {"0>frac", "0"},
                   {"pi>frac", "3.14159265358979"},
                   {"pi>RoundTo(4)", "3.1416"},
                   {"pi>roundto(4", "3.1416"},
                   {"-2.5>roundto(0)", "-3"},
                   {"2.5>roundto(0.5)", "3"}, // places round halves to even: 0
                   {"1234>roundto(-2)", "1200"},
                   {"1/3>roundto(2)>frac", "33/100"},
                   {"1/3>frac>roundto(2)", "33/100"},
                   {"5>abc", "5"},
                   {"5>roundto()", "Error"},
                   {"5>roundto(x)", "Error"},
                   {"1>roundto(400)", "Error"},
                   {">frac", "Error"}});
}

TEST(EvaluateExpression, FailsAsTextNeverByThrowing)
{
    expectResults({{"1/0", "Error"},
                   {"sqr(-1)", "Error"},
                   {"log(0)", "Error"},
                   {"ln(-1)", "Error"},
                   {"asn(2)", "Error"},
                   {"0^-1", "Error"},
                   {"exp(1000)", "Error"},
                   {"1e308*10", "Error"},
                   {"1e999", "Error"},
                   {"", "Error"},
                   {"x", "Error"},
                   {"5*", "Error"},
                   {"5-", "Error"},
                   {"ab-2", "Error"},
                   {"foo(3)", "Error"},
                   {"1,000+1", "Error"}, // no digit grouping
                   {"&H10", "Error"}});  // no hexadecimal
}

TEST(EvaluateExpression, LimitsNestingTo200Levels)
{
    const auto nested = [](std::string_view open, int levels) {
        return repeated(open, levels) + "1" + repeated(")", levels);
    };
    expectResults({{nested("(", 200), "1"},
                   {nested("(", 201), "Error"},
                   {nested("abs(-", 200), "1"},
                   {nested("2*-(", 200), "1.60693804425898E+60"},
                   {repeated("(", 100'000), "Error"},
                   {repeated(")", 100'000), "Syntax error"}});
}

TEST(EvaluateExpression, CopesWithLongTextAndJunk)
{
    EXPECT_EQ(EvaluateExpression("1" + repeated("+1", 4'999), "", AngleUnit::Degrees), "5000");
    EXPECT_EQ(EvaluateExpression(repeated("pi", 5'000), "", AngleUnit::Degrees), "Error");
    // Each "ans" stands for 64 KiB: a text of gigabytes, refused before it is built.
    EXPECT_EQ(
        EvaluateExpression(repeated("ans", 20'000), repeated("1", 64 * 1024), AngleUnit::Degrees),
        "Error");

    std::mt19937 random(2024);
    std::string junk(64 * 1024, ' ');
    for (char& c : junk) {
        c = static_cast<char>(random());
    }
    const std::string result = EvaluateExpression(junk, junk, AngleUnit::Degrees);
    EXPECT_TRUE(result == "Error" || result == "Syntax error") << result;
}

// Random expressions from the calculator's own pieces: each gives a failure text or a number in
// normal form, which evaluates to itself.
TEST(EvaluateExpression, GivesANormalNumberOrAFailureForAnyMix)
{
    const std::string_view pieces[] = {"0",    "1", "2", "7",  "9",   ".",          "5",    "+",
                                       "-",    "*", "/", "^",  "mod", "%",          "!",    "(",
                                       ")",    "e", "E", "pi", "ans", "sin(",       "sqr(", "log(",
                                       "int(", " ", ",", "x",  "--",  ">roundto(2)"};
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(1, 14);
    for (int round = 0; round < 20'000; ++round) {
        std::string input;
        for (int n = length(random); n > 0; --n) {
            input += pieces[pick(random)];
        }
        const std::string result = EvaluateExpression(input, "-1.5", AngleUnit::Radians);
        if (result == "Error" || result == "Syntax error") {
            continue;
        }
        SCOPED_TRACE(input);
        ASSERT_TRUE(vq::IsPlainNumber(result)) << result;
        EXPECT_EQ(EvaluateExpression(result, "", AngleUnit::Radians), result);
    }
}

TEST(IsPlainNumber, AcceptsOneDecimalNumberOnly)
{
    const std::pair<std::string_view, bool> cases[] = {
        {"12.", true},    {".5", true},     {"-2.5", true},
        {"+5", true},     {"1E-05", true},  {"7.25741561530799E+306", true},
        {"1e3", true},    {".", false},     {"", false},
        {"(5)", false},   {"1,000", false}, {"&H10", false},
        {"1e999", false}, {"5-", false},    {"Error", false}};
    for (const auto& [text, plain] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(vq::IsPlainNumber(text), plain);
    }
}

TEST(CountOccurrences, CountsWithoutOverlap)
{
    EXPECT_EQ(vq::CountOccurrences("((1)+(2)", "("), 3);
    EXPECT_EQ(vq::CountOccurrences("((1)+(2)", ")"), 2);
    EXPECT_EQ(vq::CountOccurrences("", "("), 0);
    EXPECT_EQ(vq::CountOccurrences("abc", ""), 0);
    EXPECT_EQ(vq::CountOccurrences("aaaa", "aa"), 2);
}

TEST(IsNegative, IsTrueBelowZeroOnly)
{
    EXPECT_TRUE(vq::IsNegative(-1e-300));
    EXPECT_FALSE(vq::IsNegative(-0.0));
    EXPECT_FALSE(vq::IsNegative(0.5));
}

TEST(RoundToPlaces, RoundsHalvesAwayFromZero)
{
    const struct
    {
        double value;
        std::int32_t places;
        double expected;
    } cases[] = {{2.5, 0, 3},        {-2.5, 0, -3},    {2.4999, 0, 2},
                 {1234, -2, 1200},   {1250, -2, 1300}, {3.14159265358979, 4, 3.1416},
                 {-0.125, 2, -0.13}, {0.1, 0, 0},      {7, 300, 7}};
    for (const auto& [value, places, expected] : cases) {
        SCOPED_TRACE(testing::Message() << value << " to " << places);
        EXPECT_DOUBLE_EQ(vq::RoundToPlaces(value, places), expected);
    }
    EXPECT_THROW(vq::RoundToPlaces(1, 400), vq::MathError);  // 10^400 is beyond a double
    EXPECT_THROW(vq::RoundToPlaces(1, -400), vq::MathError); // 10^-400 is 0
}

TEST(GetFractionStr, FindsTheSmallestDenominatorWrittenAlike)
{
    const std::pair<double, std::string_view> cases[] = {
        {2.5, "5/2"},
        {0.75, "3/4"},
        {-0.5, "-1/2"},
        {1.0 / 3, "1/3"},
        {0.333333333333333, "1/3"},
        {0.1, "1/10"},
        {123456.5, "246913/2"},
        {3, "3"},
        {-3, "-3"},
        {0, "0"},
        {1e300, "1E+300"},
        {std::acos(-1.0), "3.14159265358979"}, // no match within the budget
        {1e-7, "1E-07"},
        {9876.54321012345, "9876.54321012345"}, // the numerator overflows 32 bits first
    };
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(vq::GetFractionStr(value), expected);
    }
    EXPECT_THROW(vq::GetFractionStr(HUGE_VAL), vq::MathError);
}

// The doubles around the fraction n/d where a wrong skip would show: its own double, one step
// either side and, with textEdges, the first and last doubles written with its 15-digit text, the
// next ones out and that text read back.
void addAroundFraction(std::vector<double>& values, int n, int d, bool textEdges)
{
    const double fraction = static_cast<double>(n) / d;
    values.push_back(fraction);
    values.push_back(std::nextafter(fraction, -HUGE_VAL));
    values.push_back(std::nextafter(fraction, HUGE_VAL));
    if (!textEdges) {
        return;
    }
    const std::string text = vq::numberToText(fraction).value();
    for (const double direction : {-HUGE_VAL, HUGE_VAL}) {
        double edge = fraction;
        while (vq::numberToText(std::nextafter(edge, direction)).value() == text) {
            edge = std::nextafter(edge, direction);
        }
        values.push_back(edge);
        values.push_back(std::nextafter(edge, direction));
    }
    values.push_back(vq::strictToDouble(text).value());
}

// Compares the fast search with the plain one, as text, wherever the plain search ends within
// `comparisons` steps; a value it does not settle that soon is left out, as too slow to check.
void expectLikeThePlainSearch(const std::vector<double>& values, int comparisons)
{
    for (const double value : values) {
        if (value == std::trunc(value)) {
            continue; // whole values are no fractions, unlike in the plain search
        }
        if (const auto plain = vq::reference::plainFractionSearchWithin(value, comparisons)) {
            EXPECT_EQ(vq::GetFractionStr(value), *plain) << std::hexfloat << value;
        }
    }
}

// Every n/d up to a denominator of 30 and a magnitude of 12, both signs, then larger denominators
// at random: over 20,000 values. Where the doubles are coarse against the 15th digit (4 to 10,
// most of all 8 to 10), a fraction's double can lie further from its text's own double than half
// a unit of that digit: a skip rule trusting such a tolerance gets about one in fifty of these
// wrong (76/9 gives 8.44444444444444).
TEST(GetFractionStr, MatchesThePlainSearchExactly)
{
    const std::pair<double, std::string_view> reported[] = {
        {6.0 / 89, "6/89"}, {1422.0 / 248, "711/124"}, {1043.0 / 117, "1043/117"}};
    for (const auto& [value, expected] : reported) {
        EXPECT_EQ(vq::GetFractionStr(value), expected);
        EXPECT_EQ(vq::GetFractionStr(-value), "-" + std::string(expected));
    }

    std::vector<double> small;
    for (int d = 2; d <= 30; ++d) {
        for (int n = -12 * d; n <= 12 * d; ++n) {
            if (std::gcd(n, d) == 1) {
                addAroundFraction(small, n, d, d % 7 == 0);
            }
        }
    }
    expectLikeThePlainSearch(small, 150);

    std::vector<double> large;
    std::mt19937 random(13);
    std::uniform_int_distribution<int> denominator(31, 400);
    for (int i = 0; i < 200; ++i) {
        const int d = denominator(random);
        const int n = std::uniform_int_distribution<int>(-12 * d, 12 * d)(random);
        addAroundFraction(large, n, d, i % 4 == 0);
    }
    expectLikeThePlainSearch(large, 1400);

    // The numerator leaves 32 bits before the budget ends.
    expectLikeThePlainSearch({65536.123456789, -65536.123456789}, 200'000);

    // Just below the magnitude under which no candidate can match, the plain search spends its
    // whole budget; the fast one need not.
    const double tiny = 0x1.fffffffffffffp-22;
    EXPECT_EQ(vq::GetFractionStr(tiny), vq::reference::plainFractionSearch(tiny));
}

} // namespace
