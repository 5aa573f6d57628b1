#include "expression/evaluator.h"
#include "fuzz/evaluator_input.h"
#include "tests/expression/expression_generator.h"
#include "tests/expression/reference_evaluator.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

// The shipped evaluator against the first, plainly written one with every mend: the same text
// for every input, to the last digit of every intermediate result. And the plain rewriting
// against the mended one: they differ only where a mend applies.
namespace {

using vq::AngleUnit;
using vq::reference::Mend;
using vq::reference::Mends;

constexpr AngleUnit kUnits[] = {AngleUnit::Degrees, AngleUnit::Radians, AngleUnit::Grads};

testing::AssertionResult sameResult(std::string_view expression, std::string_view previousAnswer,
                                    AngleUnit unit)
{
    const std::string fast = vq::EvaluateExpression(expression, previousAnswer, unit);
    const std::string reference =
        vq::reference::EvaluateExpression(expression, previousAnswer, unit);
    if (fast == reference) {
        return testing::AssertionSuccess();
    }
    const auto shown = [](std::string_view text) {
        return text.size() > 300 ? std::string(text.substr(0, 300)) + "..." : std::string(text);
    };
    return testing::AssertionFailure()
           << '"' << shown(expression) << "\" with answer \"" << shown(previousAnswer)
           << "\" in unit " << static_cast<int>(unit) << ": \"" << fast << "\", reference \""
           << reference << '"';
}

std::string repeated(std::string_view piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// Each input as the evaluator's fuzz target reads it.
TEST(EvaluatorAgainstReference, AgreesOnTheFuzzCorpus)
{
    std::size_t inputs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VQ_EVALUATOR_CORPUS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), {}};
        if (bytes.empty()) {
            continue;
        }
        ++inputs;
        const EvaluatorInput input =
            readEvaluatorInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        EXPECT_TRUE(sameResult(input.expression, input.previousAnswer, input.unit))
            << entry.path().filename();
    }
    EXPECT_GT(inputs, 100U);
}

TEST(EvaluatorAgainstReference, AgreesOnGeneratedExpressions)
{
    vq::testing::ExpressionGenerator generate(20240614);
    for (int round = 0; round < 20'000; ++round) {
        const std::string expression = generate.expression();
        const std::string previousAnswer = generate.previousAnswer();
        ASSERT_TRUE(sameResult(expression, previousAnswer, generate.unit())) << "round " << round;
    }
}

// The quirks that a rewrite of the reductions could lose, each where it shows.
TEST(EvaluatorAgainstReference, AgreesOnTheQuirks)
{
    const std::string_view expressions[] = {
        // Signs are folded run by run, the leading pair only at the text's start; an inner text
        // is folded by the outer one before it is evaluated.
        "5--3", "5---3", "--5+3", "----5-3", "-+-5", "--+5", "+-5", "-(-(-(5)))", "(--5+1)",
        "(-sin(-30)+1)", "-sin(-30)+1", "2*-sin(-30)", "(--5)^2", "3*-+(2)^2", "(3*-+(2)^2)",
        "5-+(2)^2", "(5-+(2)^2)", "2^-+(1+1)", "(2^-+(1+1))", "--(3)", "-+(3)",
        // Exponent signs, the scanner's "E" with a digit, and written exponents read again.
        "1E+5+2", "2E-3*2", "2+1E5", "1e5e5", "1e-5-1e-5", "2*1E5", "1e200*1e200/1e200", "1e15+1",
        "1e-5*1", "(1e-5)^2", "2^1e+2", "1e+-5", "1e--5", "e+5", "1e", "2e+",
        // Marks, groups before "^", "mod" and names inside longer words.
        "3!%*1", "3!%^1", "5%!", "(5)!", "(2)^(3)^(2)", "(2)^3!^2", "(-2)^2", "(\t5)^2", "((2))^2",
        "7mod3mod2", "7mod(3)", "atan(1)", "asin(1)", "sqr(sqr(16))+sqr(9)", "sin(cos(tan(45)))",
        "abs(sin(-30))sin(30)", "2(3)(4)", "(2)3", "1/3*3", "sqr(2)^2",
        // Signs before powers and factorials, and the runs of signs around them.
        "cos(120)^2", "-cos(120)^2", "cos(120)^(1/3)", "2^cos(120)^2", "3*-(2)^2", "2^-(2)^2",
        "3*-(-3)^2", "7mod-(2)", "7mod-(2)^2", "(+5)^2", "(\t+5\t)^2", "2+(-0.5)!", "2+(-3)!",
        "2+(-0.5)!%^2", "7/--(4)", "8/+-(2)", "2*-cos(120)^2", "(1-cos(120)^2)", "-0^0", "(2*-0^0)",
        "1-(-0.5)!", "3*-(2)!^2",
        // A minus outside a group, a call or an answer negates its factorial; a sign inside it
        // belongs to the operand; a negative factorial before "^" is an enclosed base.
        "2*-(3)!", "7mod-(3)!", "2^-(2)!%", "-+(3)!", "(-+(3)!)", "-+-(3)!", "--+(3)!", "-sqr(9)!",
        "-sin(30)!%", "2+sin(-30)!", "2*-cos(120)!^2", "(1-ln(0.25)!^2)", "2*-ans!", "ans!^2",
        "2^ans!^2", "(-1.5)!^2", "2^(-0.5)!^2", "7mod(-2.5)!^2", "2+(-1.5)!^2", "(2*-(-1.5)!^2)",
        "2*-(3)!%^2", "(2*-(3)!%^2)", "-(0.5)!!%", "2*-(-3)!", "-+(0.5)!^2", "(-+(0.5)!^2)",
        "--(3.2)!mod 7", "(--(3.2)!mod 7)", "+--(4)!", "++5", "-sin(30)!^2", "(-sin(30)!^2)",
        "5-log(4521.33)!", "(5-log(4521.33)!)", "-ln(0.25)!^2", "(-ln(0.25)!^2)",
        // Marks that do not end the operand: no factorial is taken first.
        "(2/-acs(1)!(11))", "(2/-sqr(4)!3)", "2*-(3)!2", "2+(-0.5)!2", "-sqr(9)!.5",
        // Names inside longer words, whose letters could make another name with a "(" kept.
        "-intint(-2.5)^(1", "intln(0.25)!^2", "-sinsin(-30)!", "xcos(120)^2", "7 mod cos(120)^2",
        "7 mod ln(0.25)!^2",
        // Blanks, stray bytes and unbalanced parentheses.
        "\t5", "5\t", "(\t5)", "1\t+1", "--\t-2pi", "--\t5", "(--\t5)", "1,000+1", ")(", "(()",
        "((1)", "1)+(2", "()", "(5>)", "5>abc", "pi>roundto(4", "1/3>roundto(2)>frac",
        // A character that no step removes, wherever it stands: only "Error" can come of it,
        // but "Syntax error" still comes first.
        "(1,5)^0", "0*(#)", "sin(#)", "5\x01", "\xff", "1+2)#", "2ans#"};
    for (const std::string_view expression : expressions) {
        for (const std::string_view previousAnswer : {"", "-5", "1E+21", "Error", "3#"}) {
            for (const AngleUnit unit : kUnits) {
                EXPECT_TRUE(sameResult(expression, previousAnswer, unit));
            }
        }
    }
}

// Long chains of each operator and the nesting and recursion limits, at lengths where the
// reference still answers in well under a second.
TEST(EvaluatorAgainstReference, AgreesOnLongChainsAndAtTheLimits)
{
    const auto nested = [](std::string_view open, std::string_view inner, int levels) {
        return repeated(open, levels) + std::string(inner) + repeated(")", levels);
    };
    const std::string expressions[] = {
        "1" + repeated("+1", 800),
        "1" + repeated("-1", 800),
        "2" + repeated("*1.5", 800),
        "7" + repeated("/1.1", 800),
        "1000" + repeated("mod7", 600),
        "(1)" + repeated("^(1)", 800),
        "2" + repeated("^1", 800),
        "1" + repeated("+1E+05-1e5", 500),
        repeated("sin(30)+", 400) + "1",
        repeated("(1+2)*", 400) + "1",
        repeated("-(1)", 500),
        repeated("2*-(1)", 300),
        nested("(", "1", 200),
        nested("(", "1", 201),
        nested("(", "1+1", 199) + "*" + nested("(", "2", 200),
        nested("abs(-", "1", 200),
        nested("sqr(", "16", 200),
        nested("2*-(", "1", 200),
        nested("2^-(", "1", 130),
        nested("(1+", "1", 200),
        nested("(", "-", 200),
        repeated(nested("(", "1", 200) + "+", 20) + "1",
        repeated("(", 100'000),
        repeated(")", 100'000),
        repeated("-", 20'000) + "5",
        repeated("+-", 10'000) + "5",
        repeated("pi", 5'000),
    };
    for (const std::string& expression : expressions) {
        EXPECT_TRUE(sameResult(expression, "", AngleUnit::Degrees));
    }
    // The length limits: the text itself, the text with "ans" replaced, and an inner text that
    // implied products made longer than the limit.
    constexpr std::size_t kLimit = std::size_t{1} << 22;
    EXPECT_TRUE(sameResult(std::string(kLimit - 1, ' ') + "1", "", AngleUnit::Degrees));
    EXPECT_TRUE(sameResult(std::string(kLimit, ' ') + "1", "", AngleUnit::Degrees));
    EXPECT_TRUE(sameResult(repeated("ans", 20'000), repeated("1", 64 * 1024), AngleUnit::Degrees));
    EXPECT_TRUE(sameResult("(" + repeated("-(1)", 800'000) + ")", "", AngleUnit::Degrees));
}

// Each mend, alone or with the others, changes a result only where it applies; the generated
// input reaches every one of them.
TEST(EvaluatorAgainstReference, MendsChangeOnlyWhereTheyApply)
{
    constexpr std::size_t kMends = static_cast<std::size_t>(Mend::Count);
    std::size_t appliedCount[kMends] = {};
    std::size_t changed = 0;
    vq::testing::ExpressionGenerator generate(31);
    for (int round = 0; round < 10'000; ++round) {
        const std::string expression = generate.expression();
        const std::string previousAnswer = generate.previousAnswer();
        const AngleUnit unit = generate.unit();
        SCOPED_TRACE(testing::Message()
                     << '"' << expression << "\" with answer \"" << previousAnswer << "\" in unit "
                     << static_cast<int>(unit) << ", round " << round);
        const std::string plain =
            vq::reference::EvaluateExpression(expression, previousAnswer, unit, Mends());
        Mends applied;
        const std::string mended = vq::reference::EvaluateExpression(
            expression, previousAnswer, unit, vq::reference::allMends(), &applied);
        if (applied.none()) {
            ASSERT_EQ(mended, plain);
        }
        changed += mended != plain ? 1 : 0;
        for (std::size_t k = 0; k < kMends; ++k) {
            Mends alone;
            alone.set(k);
            Mends appliedAlone;
            const std::string result = vq::reference::EvaluateExpression(
                expression, previousAnswer, unit, alone, &appliedAlone);
            if (!appliedAlone.test(k)) {
                ASSERT_EQ(result, plain) << "mend " << k;
            }
            appliedCount[k] += applied.test(k) ? 1 : 0;
        }
    }
    for (std::size_t k = 0; k < kMends; ++k) {
        EXPECT_GT(appliedCount[k], 20U) << "mend " << k;
    }
    EXPECT_GT(changed, 200U);
}

TEST(EvaluatorAgainstReference, AgreesOnEveryAnswerReadAgain)
{
    vq::testing::ExpressionGenerator generate(7);
    for (int round = 0; round < 1'000; ++round) {
        const std::string previousAnswer = generate.previousAnswer();
        for (const std::string_view expression :
             {"ans", "2ans", "ans^2", "-ans", "(ans)+1", "sin(ans)", "ans>frac", "ans*ans-ans"}) {
            ASSERT_TRUE(sameResult(expression, previousAnswer, AngleUnit::Radians));
        }
    }
}

} // namespace
