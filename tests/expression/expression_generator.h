#pragma once

#include "expression/evaluator.h"

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

// Random expressions of every shape the evaluator meets, from a fixed start so that a failure
// repeats: numbers in every form, runs of signs, every operator, percent and factorial marks,
// groups nested and in a row, function names (also inside longer words and in capitals), pi and
// ans, the result directives, missing and extra parentheses, blanks and stray bytes. Mostly well
// formed, so that the reductions rather than the first check decide the result. Often the shapes
// where a sign is easily misread: computed negative values before "^" and after an operator or
// "(", negated and signed groups before "^" and "!", a zero base with a sign, and every run of
// signs before a group, a call or an answer with a factorial, at the start and after every
// operator.
namespace vq::testing {

class ExpressionGenerator
{
public:
    explicit ExpressionGenerator(std::uint32_t start)
        : m_random(start)
    {}

    std::string expression()
    {
        std::string text;
        if (chance(0.1)) {
            text += pickOf(kSignRuns);
        }
        appendExpression(text, 0);
        if (chance(0.08)) {
            text += pickOf(kDirectives);
        }
        if (chance(0.05)) {
            mutate(text);
        }
        return text;
    }

    std::string previousAnswer()
    {
        switch (below(8)) {
        case 0:
        case 1:
            return "";
        case 2: {
            std::string number;
            appendNumber(number);
            return number;
        }
        case 3: {
            std::string text;
            appendExpression(text, 2);
            return text;
        }
        default:
            return std::string(pickOf(kAnswers));
        }
    }

    AngleUnit unit() { return static_cast<AngleUnit>(below(3)); }

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(m_random); }

private:
    static constexpr std::array<std::string_view, 9> kSignRuns = {"-",   "--",  "+",  "+-", "-+",
                                                                  "---", "-+-", "++", "--+"};
    static constexpr std::array<std::string_view, 14> kOperators = {
        "+", "-", "*", "/", "^", "mod", " Mod ", "MOD", "+", "-", "*", "^", "-", "+"};
    static constexpr std::array<std::string_view, 10> kMarks = {"%",  "!", "!%", "%!", "!!",
                                                                "%%", "%", "!",  "%",  "!"};
    static constexpr std::array<std::string_view, 15> kFunctions = {
        "log(", "ln(",  "exp(", "sin(", "asn(", "cos(", "acs(", "tan(",
        "atn(", "sqr(", "int(", "abs(", "Sin(", "SQR(", "Abs("};
    // Names that hold a function's name, or none.
    static constexpr std::array<std::string_view, 7> kOtherNames = {
        "atan(", "asin(", "acos(", "xsin(", "sqrt(", "lg(", "log10("};
    static constexpr std::array<std::string_view, 20> kNumbers = {"0",
                                                                  "1",
                                                                  "2",
                                                                  "3",
                                                                  "10",
                                                                  "0.5",
                                                                  ".5",
                                                                  "5.",
                                                                  "007",
                                                                  "170",
                                                                  "171",
                                                                  "1E+05",
                                                                  "2e-3",
                                                                  "1e5",
                                                                  "1e308",
                                                                  "1e-320",
                                                                  "1.79769313486232E+308",
                                                                  "9.99999999999999E+14",
                                                                  "123456789012345678",
                                                                  "0.333333333333333"};
    static constexpr std::array<std::string_view, 6> kConstants = {"pi",  "Pi",  "ans",
                                                                   "Ans", "2pi", "pi2"};
    static constexpr std::array<std::string_view, 10> kDirectives = {
        ">frac",      ">roundto(2)", ">RoundTo(0)", ">roundto(-2)",     ">roundto(",
        ">roundto()", ">abc",        ">",           ">roundto(1)>frac", ">roundto(x)"};
    static constexpr std::array<std::string_view, 17> kAnswers = {
        "3/4", "-5", "1E-05", "1E+21", "Error",  "Syntax error", "ans", "1+2", "(",
        ")",   "pi", "-0.5",  " 2 ",   "2E+05x", "-3",           "3",   "-1.5"};
    static constexpr std::string_view kJunk{" \t,x>()eE.%!#\0\xff", 15};
    // Calls whose value is negative, zero or positive in one angle unit or another.
    static constexpr std::array<std::string_view, 14> kCalls = {
        "cos(120)", "sin(-30)", "int(-2.5)", "tan(135)", "cos(180)", "sin(0)",   "int(-0.5)",
        "log(0.5)", "ln(0.25)", "abs(-2)",   "sqr(4)",   "atn(-1)",  "Cos(200)", "exp(-1)"};
    // What a group may hold at its start: (+5), (--5), (\t5), (-0.5).
    static constexpr std::array<std::string_view, 9> kGroupStarts = {"",   "-",   "+",   "--", "+-",
                                                                     "\t", "\t+", "-+-", "++"};
    // Every run of up to three signs, none included.
    static constexpr std::array<std::string_view, 15> kAllSignRuns = {
        "",    "+",   "-",   "++",  "+-",  "-+",  "--", "+++",
        "++-", "+-+", "+--", "-++", "-+-", "--+", "---"};
    // Marks that hold a factorial.
    static constexpr std::array<std::string_view, 7> kFactorialMarks = {"!",  "!",   "!%", "%!",
                                                                        "!!", "%%!", "!%!"};
    static constexpr std::array<std::string_view, 10> kExponents = {
        "2", "3", "0", "-1", "0.5", "(1/3)", "(2)", "-(1)", "2^2", "(-2)"};

    template <class List> std::string_view pickOf(const List& list)
    {
        return list[static_cast<std::size_t>(below(static_cast<int>(list.size())))];
    }

    void appendNumber(std::string& text)
    {
        if (chance(0.4)) {
            text += pickOf(kNumbers);
            return;
        }
        const int digits = 1 + below(4);
        for (int i = 0; i < digits; ++i) {
            text += static_cast<char>('0' + below(10));
        }
        if (chance(0.3)) {
            text += '.';
            for (int i = below(3); i > 0; --i) {
                text += static_cast<char>('0' + below(10));
            }
        }
        if (chance(0.15)) {
            text += chance(0.5) ? 'e' : 'E';
            if (chance(0.7)) {
                text += chance(0.5) ? '+' : '-';
            }
            for (int i = below(3); i > 0; --i) {
                text += static_cast<char>('0' + below(10));
            }
        }
    }

    void appendOperand(std::string& text, int depth)
    {
        if (chance(0.12)) {
            text += pickOf(kSignRuns);
        }
        const int kind = depth > 3 ? below(3) : below(14);
        switch (kind) {
        case 0:
        case 1:
        case 2:
            appendNumber(text);
            break;
        case 3:
        case 4:
            text += '(';
            appendExpression(text, depth + 1);
            if (!chance(0.05)) { // sometimes left to the evaluator to close
                text += ')';
            }
            break;
        case 5:
        case 6:
            text += chance(0.1) ? pickOf(kOtherNames) : pickOf(kFunctions);
            appendExpression(text, depth + 1);
            if (!chance(0.05)) {
                text += ')';
            }
            break;
        case 7:
            text += pickOf(kConstants);
            break;
        case 8:
            text += '(';
            appendOperand(text, depth + 1);
            text += ')';
            break;
        case 9:
            // Groups in a row, and a group before "^" as the power step needs to see them.
            for (int i = 1 + below(3); i > 0; --i) {
                text += '(';
                appendNumber(text);
                text += ')';
                if (i > 1 && chance(0.6)) {
                    text += '^';
                }
            }
            break;
        case 10:
            // A computed value, often negative, before "^" or "!": cos(120)^2, -int(-2.5)^0.5.
            if (chance(0.3)) {
                text += '-';
            }
            if (chance(0.7)) {
                text += pickOf(kCalls);
            } else {
                text += pickOf(kFunctions);
                text += chance(0.5) ? "-" : "";
                appendNumber(text);
                text += ')';
            }
            appendPowerOrMarks(text);
            break;
        case 13:
            // A run of signs before a group, a call or an answer with a factorial: 2*-(3)!,
            // -+(3)!, 2+sin(-30)!%, 7mod--ans!, (-1.5)!^2.
            text += pickOf(kAllSignRuns);
            switch (below(3)) {
            case 0:
                text += '(';
                text += pickOf(kGroupStarts);
                if (chance(0.7)) {
                    appendNumber(text);
                } else {
                    appendExpression(text, depth + 1);
                }
                text += ')';
                break;
            case 1:
                if (chance(0.6)) {
                    text += pickOf(kCalls);
                } else {
                    text += pickOf(kFunctions);
                    text += pickOf(kGroupStarts).substr(0, 1);
                    appendNumber(text);
                    text += ')';
                }
                break;
            default:
                text += chance(0.8) ? "ans" : "Ans";
                break;
            }
            text += pickOf(kFactorialMarks);
            if (chance(0.3)) {
                text += '^';
                text += pickOf(kExponents);
            }
            break;
        default:
            // A negated or signed group before "^" or "!": -(2)^2, (+5)^2, (-0.5)!, -0^0.
            text += pickOf(kGroupStarts).substr(0, 2);
            if (chance(0.2)) {
                text += '0';
            } else {
                text += '(';
                text += pickOf(kGroupStarts);
                if (chance(0.7)) {
                    appendNumber(text);
                } else {
                    appendExpression(text, depth + 1);
                }
                text += chance(0.1) ? "\t)" : ")";
            }
            appendPowerOrMarks(text);
            break;
        }
        if (chance(0.15)) {
            text += pickOf(kMarks);
        }
    }

    void appendPowerOrMarks(std::string& text)
    {
        if (chance(0.6)) {
            text += '^';
            text += pickOf(kExponents);
        } else if (chance(0.5)) {
            text += pickOf(kMarks);
        }
    }

    void appendExpression(std::string& text, int depth)
    {
        appendOperand(text, depth);
        for (int terms = below(depth > 1 ? 2 : 4); terms > 0; --terms) {
            text += pickOf(kOperators);
            if (chance(0.1)) {
                text += pickOf(kSignRuns);
            }
            appendOperand(text, depth);
        }
    }

    // Stray bytes, lost or doubled characters.
    void mutate(std::string& text)
    {
        for (int edits = 1 + below(3); edits > 0 && !text.empty(); --edits) {
            const auto at = static_cast<std::size_t>(below(static_cast<int>(text.size())));
            switch (below(3)) {
            case 0:
                text.insert(at, 1,
                            kJunk[static_cast<std::size_t>(below(static_cast<int>(kJunk.size())))]);
                break;
            case 1:
                text.erase(at, 1);
                break;
            default:
                text.insert(at, 1, text[at]);
                break;
            }
        }
    }

    std::mt19937 m_random;
};

} // namespace vq::testing
