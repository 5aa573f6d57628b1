#include "tests/expression/reference_evaluator.h"

#include "app/math_error.h"
#include "app/number_text.h"
#include "expression/more_math.h"
#include "expression/operand_scanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

// The evaluator and its operand scanner as they were written first: every reduction searches and
// rewrites the whole working text. Kept as the reference that the shipped evaluator is held
// against; only the namespaces differ, the scanner is spelt scanOperand here, and the fraction
// search, which both share, is not copied. The mends that make ordinary expressions mean what they
// say were added later, each behind its own switch: with all of them off this is the rewriting as
// first written.
namespace vq::reference {
namespace {

constexpr std::string_view kError = "Error";
constexpr std::string_view kSyntaxError = "Syntax error";
constexpr std::size_t npos = std::string_view::npos;

// Parentheses a user may nest; each level is one recursive evaluation.
constexpr int kMaxNesting = 200;
// Wrapping "-(" after "*", "/" or "^" doubles the levels at worst; this bounds the recursion
// well inside the stack whatever the text.
constexpr int kMaxRecursion = 512;
// Keeps positions inside 32 bits and memory bounded when "ans" stands for a long text.
constexpr std::size_t kMaxTextLength = std::size_t{1} << 22;

enum class Function { Log, Ln, Exp, Sin, Asn, Cos, Acs, Tan, Atn, Sqr, Int, Abs };

struct FunctionName
{
    std::string_view name;
    Function function;
};

// Searched in this order; a name counts wherever its letters stand, so "atan(1)" holds "tan(".
constexpr std::array<FunctionName, 12> kFunctions = {{{"log(", Function::Log},
                                                      {"ln(", Function::Ln},
                                                      {"exp(", Function::Exp},
                                                      {"sin(", Function::Sin},
                                                      {"asn(", Function::Asn},
                                                      {"cos(", Function::Cos},
                                                      {"acs(", Function::Acs},
                                                      {"tan(", Function::Tan},
                                                      {"atn(", Function::Atn},
                                                      {"sqr(", Function::Sqr},
                                                      {"int(", Function::Int},
                                                      {"abs(", Function::Abs}}};

[[noreturn]] void fail()
{
    throw MathError(MathFault::InvalidArgument);
}

// The mends switched on, and those that changed a step so far.
struct Rules
{
    Mends mends;
    Mends applied;

    bool on(Mend mend) const { return mends.test(static_cast<std::size_t>(mend)); }
    void record(Mend mend) { applied.set(static_cast<std::size_t>(mend)); }
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::optional<double> plainValue(std::string_view text)
{
    std::optional<double> value = strictToDouble(text);
    if (value && text.find_first_of("()") != npos) {
        return std::nullopt;
    }
    return value;
}

double readPlain(std::string_view text)
{
    const std::optional<double> value = plainValue(text);
    if (!value) {
        fail();
    }
    return *value;
}

std::string writeNumber(double value)
{
    std::optional<std::string> text = numberToText(value);
    if (!text) {
        throw MathError(MathFault::Overflow);
    }
    return std::move(*text);
}

// Pi enters every expression as its 15-digit text.
const std::string& piText()
{
    static const std::string text = writeNumber(MoreMath::GetPi());
    return text;
}

std::string without(std::string_view text, std::string_view removed)
{
    std::string kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (removed.find(c) == npos) {
            kept += c;
        }
    }
    return kept;
}

char lastIgnoring(std::string_view text, char ignored)
{
    const std::size_t at = text.find_last_not_of(ignored);
    return at == npos ? '\0' : text[at];
}

using Position = std::int64_t; // wide enough that anchor + 1 never overflows

bool isOperandCharacter(char c)
{
    return isDigit(c) || c == '.' || c == '%' || c == '!' || c == '(' || c == ')' || c == ',';
}

bool isInside(std::string_view text, Position position)
{
    return position >= 1 && position <= static_cast<Position>(text.size());
}

// The character at a position counted from 1, in upper case; '\0' outside the text.
char upperAt(std::string_view text, Position position)
{
    if (!isInside(text, position)) {
        return '\0';
    }
    const char c = text[static_cast<std::size_t>(position - 1)];
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

Position walk(std::string_view text, Position anchor, ScanDirection direction)
{
    const bool forward = direction == ScanDirection::Forward;
    Position p = anchor;
    bool skip = false; // the next character is the other half of an exponent
    while (true) {
        const Position q = forward ? p + 1 : p - 1;
        if (!isInside(text, q)) {
            return p;
        }
        if (skip) {
            skip = false;
            p = q;
            continue;
        }
        const char c = upperAt(text, q);
        if (isOperandCharacter(c)) {
            p = q;
            continue;
        }
        if (c == 'E') {
            if (!forward) {
                p = q;
                continue;
            }
            const char next = upperAt(text, q + 1);
            if (next == '+' || next == '-') {
                p = q;
                skip = true;
                continue;
            }
            if (isDigit(next)) {
                p = q;
                continue;
            }
            return p;
        }
        if (c == '-') {
            if (forward) {
                if (q == anchor + 1) {
                    p = q; // the operand's own sign, directly after the operator
                    continue;
                }
                return p;
            }
            const char before = upperAt(text, q - 1);
            if (q == 1 || before == '+' || before == '-' || before == '*' || before == '/') {
                return q;
            }
            if (before == '(') {
                return q - 1; // (-2)^2: the parenthesis belongs to the operand
            }
            if (before == 'E') {
                p = q;
                skip = true;
                continue;
            }
            return p;
        }
        if (c == '+' && !forward && upperAt(text, q - 1) == 'E') {
            p = q;
            skip = true;
            continue;
        }
        return p;
    }
}

OperandScan scanOperand(std::string_view text, std::int32_t anchor,
                        ScanDirection direction) noexcept
{
    const Position farEnd = walk(text, anchor, direction);
    std::string_view operand;
    if (farEnd != anchor) {
        // Every position between the anchor and the far end was taken, so it lies inside the text.
        const Position first = direction == ScanDirection::Forward ? anchor + 1 : farEnd;
        const Position last = direction == ScanDirection::Forward ? farEnd : anchor - 1;
        operand = text.substr(static_cast<std::size_t>(first - 1),
                              static_cast<std::size_t>(last - first + 1));
    }
    OperandScan scan;
    scan.farEnd = static_cast<std::int32_t>(farEnd);
    scan.percent = lastIgnoring(operand, '!') == '%';
    scan.factorial = lastIgnoring(operand, '%') == '!';
    scan.enclosed = operand.size() >= 2 && operand.front() == '(' && operand.back() == ')';
    return scan;
}

std::string lowerWithoutSpaces(std::string_view expression)
{
    std::string text;
    text.reserve(expression.size());
    for (const char c : expression) {
        if (c != ' ') {
            text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        }
    }
    return text;
}

// Length of "pi", "ans" or a function name with its "(" at position i; 0 when none starts there.
std::size_t nameLengthAt(std::string_view text, std::size_t i)
{
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("pi")) {
        return 2;
    }
    if (rest.starts_with("ans")) {
        return 3;
    }
    for (const auto& [name, function] : kFunctions) {
        if (rest.starts_with(name)) {
            return name.size();
        }
    }
    return 0;
}

// 2pi, pi2, 2sin(30) and sin(30)sin(30) multiply as they read, instead of joining digits.
std::string insertNameProducts(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    bool afterValue = false;    // the previous item ends a value
    bool afterConstant = false; // the previous item is a whole "pi" or "ans"
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t length = nameLengthAt(text, i); length > 0) {
            const std::string_view name = text.substr(i, length);
            if (afterValue) {
                out += '*';
            }
            out += name;
            afterConstant = name == "pi" || name == "ans";
            afterValue = afterConstant;
            i += length;
            continue;
        }
        const char c = text[i];
        if (afterConstant && (isDigit(c) || c == '.')) {
            out += '*';
        }
        out += c;
        afterValue = isDigit(c) || c == '.' || c == ')' || c == '!' || c == '%';
        afterConstant = false;
        ++i;
    }
    return out;
}

// Without a previous answer "ans" stays as it is.
std::string replaceConstants(std::string_view text, std::optional<std::string_view> previousAnswer)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("pi")) {
            out += piText();
            i += 2;
        } else if (previousAnswer && rest.starts_with("ans")) {
            if (previousAnswer->empty()) {
                out += '0';
            } else {
                out += '(';
                out += *previousAnswer;
                out += ')';
            }
            i += 3;
        } else {
            out += text[i];
            ++i;
        }
        if (out.size() > kMaxTextLength) {
            fail();
        }
    }
    return out;
}

// Appends the missing ")"; false when a ")" closes nothing. Nesting is limited where the user
// wrote it, at the top level; inner texts carry the groups that wrapping added.
bool balanceParentheses(std::string& working, bool topLevel)
{
    const std::int32_t opens = CountOccurrences(working, "(");
    const std::int32_t closes = CountOccurrences(working, ")");
    if (closes > opens) {
        return false;
    }
    working.append(static_cast<std::size_t>(opens - closes), ')');
    int depth = 0;
    int deepest = 0;
    for (const char c : working) {
        if (c == '(') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ')' && --depth < 0) {
            return false;
        }
    }
    if (topLevel && deepest > kMaxNesting) {
        fail();
    }
    return true;
}

// The working text stays balanced through every rewrite, so a "(" always has its ")".
std::size_t matchingClose(std::string_view text, std::size_t open)
{
    int depth = 0;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == '(') {
            ++depth;
        } else if (text[i] == ')' && --depth == 0) {
            return i;
        }
    }
    fail();
}

// A digit, "." or "(" right after the marks carries the operand on: 3!2 reads as 32, and a number
// written for (3)! before "(" would multiply once the text is prepared again.
bool continuesOperand(char c)
{
    return isDigit(c) || c == '.' || c == '(';
}

// Whether the run of marks from position at on holds a "!" and ends the operand.
bool endsInFactorialAt(std::string_view text, std::size_t at)
{
    bool factorial = false;
    for (; at < text.size() && (text[at] == '!' || text[at] == '%'); ++at) {
        factorial |= text[at] == '!';
    }
    return factorial && (at == text.size() || !continuesOperand(text[at]));
}

// 2(3) and (2)(3) multiply; -(x) is -1*(x); after "*", "/" or "^" a negated group is wrapped
// whole, so 2^-(1+1) is 2^(-1*(1+1)). Mended: after "mod" too, and not when a "^" follows the
// group, which the power step then reads as the negation of the power: 3*-(2)^2 is 3*-(2^2); nor
// when a factorial follows it, which the group step takes before the minus: 2*-(3)! is 2*-6.
std::string insertImpliedProducts(std::string_view text, Rules& rules)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::vector<std::uint32_t> wrapCloses; // per ")" of text: the wrapped groups it ends
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '(' && !out.empty()) {
            const char before = out.back();
            const char beforeSign = out.size() >= 2 ? out[out.size() - 2] : '\0';
            const bool afterMod = out.size() >= 4 && out.ends_with("mod-");
            const bool wrapped = beforeSign == '*' || beforeSign == '/' || beforeSign == '^' ||
                                 (afterMod && rules.on(Mend::NegatedGroupPower));
            if (isDigit(before) || before == ')') {
                out += '*';
            } else if (before == '-' && wrapped && rules.on(Mend::NegatedGroupPower) &&
                       text.substr(matchingClose(text, i) + 1).starts_with('^')) {
                rules.record(Mend::NegatedGroupPower); // left as it stands: "-(" x ")^"
            } else if (before == '-' && wrapped && rules.on(Mend::NegatedGroupFactorial) &&
                       endsInFactorialAt(text, matchingClose(text, i) + 1)) {
                // Left as it stands: "-(" x ")!"; the group step records it.
            } else if (before == '-' && out.size() >= 2 && wrapped) {
                if (afterMod) {
                    rules.record(Mend::NegatedGroupPower);
                }
                out.back() = '(';
                out += "-1*";
                if (wrapCloses.empty()) {
                    wrapCloses.resize(text.size());
                }
                ++wrapCloses[matchingClose(text, i)];
            } else if (before == '-') {
                out += "1*";
            }
        }
        out += c;
        if (c == ')') {
            if (!wrapCloses.empty()) {
                out.append(wrapCloses[i], ')');
            }
            if (i + 1 < text.size() && (isDigit(text[i + 1]) || text[i + 1] == '(')) {
                out += '*';
            }
        }
    }
    return out;
}

bool hasAdjacentSigns(std::string_view text)
{
    // Runs once per reduction over the whole text: written without branches or an early exit so
    // that the compiler can vectorise it.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    unsigned char found = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned char a = bytes[i - 1];
        const unsigned char b = bytes[i];
        found |= static_cast<unsigned char>(((a == '+') | (a == '-')) & ((b == '+') | (b == '-')));
    }
    return found != 0;
}

bool replaceAll(std::string& text, std::string_view from, std::string_view to, std::size_t start)
{
    std::size_t at = text.find(from, start);
    if (at == npos) {
        return false;
    }
    std::string out;
    out.reserve(text.size());
    std::size_t done = 0;
    for (; at != npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out += to;
        done = at + from.size();
    }
    out.append(text, done);
    text = std::move(out);
    return true;
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

// After these a sign can only be the sign of what follows it.
bool isUnaryPosition(std::string_view text, std::size_t at)
{
    if (at == 0) {
        return false; // the text's start keeps the leading-pair rule
    }
    const char before = text[at - 1];
    return before == '(' || before == '*' || before == '/' || before == '^' ||
           (at >= 3 && text.substr(at - 3, 3) == "mod");
}

// Each run of two or more signs in a unary position that holds a "-" becomes its net sign: "-"
// for an odd number of "-", nothing for an even one. beforeWrap: the runs are settled before
// negated groups are wrapped, where a run before "(" decides how the group is read.
void settleUnarySigns(std::string& working, Rules& rules, bool beforeWrap)
{
    if (!rules.on(Mend::UnarySignRuns) || !hasAdjacentSigns(working)) {
        return;
    }
    std::string out;
    out.reserve(working.size());
    for (std::size_t i = 0; i < working.size();) {
        std::size_t end = i;
        while (end < working.size() && isSign(working[end])) {
            ++end;
        }
        if (end == i) {
            out += working[i++];
            continue;
        }
        const std::string_view run = std::string_view(working).substr(i, end - i);
        const auto minuses = std::count(run.begin(), run.end(), '-');
        if (run.size() >= 2 && minuses > 0 && isUnaryPosition(working, i)) {
            const bool negative = minuses % 2 == 1;
            // Folding would give the net sign as one character; only a "+" left there, or a run
            // that the wrap looks at, reads otherwise.
            if (!negative || (beforeWrap && end < working.size() && working[end] == '(')) {
                rules.record(Mend::UnarySignRuns);
            }
            if (negative) {
                out += '-';
            }
        } else {
            out += run;
        }
        i = end;
    }
    working = std::move(out);
}

// The sign folding's rules for one run of signs, until nothing changes: "--" to "+" (not at
// the text's start), "+-" and "-+" to "-", "++" to "+", and a "--" at the start removed once a
// pass.
std::string foldedRun(std::string run, bool leading)
{
    bool changed = true;
    while (changed) {
        changed = false;
        if (leading && run.starts_with("--")) {
            run.erase(0, 2);
            changed = true;
        }
        changed |= replaceAll(run, "--", "+", leading ? 1 : 0);
        changed |= replaceAll(run, "+-", "-", 0);
        changed |= replaceAll(run, "-+", "-", 0);
        changed |= replaceAll(run, "++", "+", 0);
    }
    return run;
}

// A run of signs at the text's start before "(" that folds to "-" or to nothing is folded before
// negated groups are wrapped, as it would be inside parentheses: -+(3)! is then -(3)!, read as
// -1*(3)! like a minus typed alone, and --(3.2)! is (3.2)!.
void settleLeadingSigns(std::string& working, Rules& rules)
{
    std::size_t end = 0;
    while (end < working.size() && isSign(working[end])) {
        ++end;
    }
    if (end < 2 || end == working.size() || working[end] != '(' ||
        !rules.on(Mend::LeadingSignRun)) {
        return; // a plain number after the run is taken before the signs are folded: ++5 fails
    }
    const std::string folded = foldedRun(working.substr(0, end), true);
    if (folded == "+") {
        return; // +--(4)! folds to +1*4! and gives 24, where +(4)! would fail
    }
    // Only where the wrap now sees another sign before "(" can the text read otherwise.
    if ((folded == "-") != (working[end - 1] == '-')) {
        rules.record(Mend::LeadingSignRun);
    }
    working.replace(0, end, folded);
}

void normaliseSigns(std::string& working, Rules& rules)
{
    if (!hasAdjacentSigns(working)) {
        return;
    }
    settleUnarySigns(working, rules, false);
    bool changed = true;
    while (changed) {
        changed = false;
        if (working.starts_with("--")) {
            working.erase(0, 2); // one leading pair per pass
            changed = true;
        }
        changed |= replaceAll(working, "--", "+", 1);
        changed |= replaceAll(working, "+-", "-", 0);
        changed |= replaceAll(working, "-+", "-", 0);
        changed |= replaceAll(working, "++", "+", 0);
    }
}

enum class MarkOrder { PercentFirst, FactorialFirst };

double operandValue(std::string_view operand, const OperandScan& scan, std::string_view stripped,
                    MarkOrder order)
{
    double value = readPlain(without(operand, stripped));
    if (order == MarkOrder::PercentFirst && scan.percent) {
        value /= 100;
    }
    if (scan.factorial) {
        value = MoreMath::Factorial(value);
    }
    if (order == MarkOrder::FactorialFirst && scan.percent) {
        value /= 100;
    }
    return value;
}

struct Operands
{
    std::size_t first = 0; // the left operand's first character
    std::size_t last = 0;  // the right operand's last character
    double left = 0;
    double right = 0;
    bool leftEnclosed = false;
};

// Anchors count from 0: the operator's first character for the left operand, its last for the
// right one ("mod" has three).
Operands takeOperands(std::string_view working, std::size_t leftAnchor, std::size_t rightAnchor,
                      std::string_view stripped, MarkOrder order)
{
    const auto rightFrom = static_cast<std::int32_t>(rightAnchor + 1);
    const auto leftFrom = static_cast<std::int32_t>(leftAnchor + 1);
    const OperandScan right = scanOperand(working, rightFrom, ScanDirection::Forward);
    const OperandScan left = scanOperand(working, leftFrom, ScanDirection::Backward);
    const std::string_view rightText =
        working.substr(rightAnchor + 1, static_cast<std::size_t>(right.farEnd - rightFrom));
    const std::string_view leftText =
        working.substr(static_cast<std::size_t>(left.farEnd - 1),
                       static_cast<std::size_t>(leftFrom - left.farEnd));
    Operands operands;
    operands.first = static_cast<std::size_t>(left.farEnd - 1);
    operands.last = static_cast<std::size_t>(right.farEnd - 1);
    operands.left = operandValue(leftText, left, stripped, order);
    operands.right = operandValue(rightText, right, stripped, order);
    operands.leftEnclosed = left.enclosed;
    return operands;
}

void replaceOperation(std::string& working, const Operands& operands, double result)
{
    working.replace(operands.first, operands.last - operands.first + 1, writeNumber(result));
}

bool reducePower(std::string& working, Rules& rules)
{
    if (working.find('^') == npos) { // a memchr scan, where rfind walks byte by byte
        return false;
    }
    const std::size_t at = working.rfind('^'); // the last first: 2^3^2 is 2^9
    const Operands operands = takeOperands(working, at, at, "%!()", MarkOrder::PercentFirst);
    double power = 0;
    if (operands.leftEnclosed) {
        power = checked::power(operands.left, operands.right);
    } else {
        // -2^2 is -(2^2), and -8^(1/3) is -2 where (-8)^(1/3) fails.
        power = checked::power(std::fabs(operands.left), operands.right);
        const bool negativeZero = operands.left == 0 && std::signbit(operands.left);
        if (negativeZero && rules.on(Mend::ZeroBaseSign)) {
            rules.record(Mend::ZeroBaseSign);
            power = -power;
        } else if (IsNegative(operands.left)) {
            power = -power;
        }
    }
    replaceOperation(working, operands, power);
    return true;
}

bool reduceProduct(std::string& working)
{
    const std::size_t times = working.find('*');
    const std::size_t divide = working.find('/');
    const std::size_t mod = working.find("mod");
    const std::size_t at = std::min({times, divide, mod});
    if (at == npos) {
        return false;
    }
    const std::size_t rightAnchor = at == mod ? at + 2 : at;
    const Operands operands =
        takeOperands(working, at, rightAnchor, "%!", MarkOrder::FactorialFirst);
    double result = 0;
    if (at == times) {
        result = checked::finite(operands.left * operands.right);
    } else if (at == divide) {
        result = checked::quotient(operands.left, operands.right);
    } else {
        result = MoreMath::Modulo(operands.left, operands.right);
    }
    replaceOperation(working, operands, result);
    return true;
}

bool reduceSum(std::string& working)
{
    std::size_t plus = working.find('+');
    std::size_t minus = working.find('-', 1); // a "-" in front is the first number's sign
    while (true) {
        const std::size_t at = std::min(plus, minus);
        if (at == npos) {
            return false;
        }
        if (at == 0) {
            fail(); // "+5-3"
        }
        if (working[at - 1] == 'e' || working[at - 1] == 'E') {
            // The sign of an exponent: try the next one of the same kind.
            (at == plus ? plus : minus) = working.find(working[at], at + 1);
            continue;
        }
        const Operands operands = takeOperands(working, at, at, "%!", MarkOrder::FactorialFirst);
        const double result =
            working[at] == '+' ? operands.left + operands.right : operands.left - operands.right;
        replaceOperation(working, operands, checked::finite(result));
        return true;
    }
}

// No operator is left; however many marks stand, each applies once, factorial first.
void applyTrailingMarks(std::string& working)
{
    const bool percent = lastIgnoring(working, '!') == '%';
    const bool factorial = lastIgnoring(working, '%') == '!';
    if (factorial) {
        working = writeNumber(MoreMath::Factorial(readPlain(without(working, "%!"))));
    }
    if (percent) {
        working = writeNumber(readPlain(without(working, "%!")) / 100);
    }
}

class Evaluation
{
public:
    Evaluation(std::string_view previousAnswer, AngleUnit unit, Mends mends)
        : m_previousAnswer(previousAnswer)
        , m_unit(unit)
        , m_rules{mends, {}}
    {}

    // The result text, "Syntax error" for unbalanced parentheses; other failures throw.
    std::string evaluate(std::string_view expression, int depth);
    Mends applied() const { return m_rules.applied; }

private:
    void reduce(std::string& working, int depth);
    bool reduceFunction(std::string& working, int depth);
    bool reduceGroup(std::string& working, int depth);
    bool dropPowerBaseSign(std::string& working, std::size_t open, std::size_t close);
    bool takeFactorialFirst(std::string& working, std::size_t first, std::size_t close,
                            double value);
    double apply(Function function, double x) const;
    double byUnit(double (*degrees)(double), double (*radians)(double), double (*grads)(double),
                  double x) const;

    std::string_view m_previousAnswer;
    AngleUnit m_unit;
    Rules m_rules;
};

std::string Evaluation::evaluate(std::string_view expression, int depth)
{
    if (depth > kMaxRecursion || expression.size() > kMaxTextLength) {
        fail();
    }
    // Inner texts come from a text whose "ans" were all replaced, so an "ans" there came with the
    // answer itself; replacing it again would insert the answer without end.
    const std::string prepared = replaceConstants(
        insertNameProducts(lowerWithoutSpaces(expression)),
        depth == 0 ? std::optional<std::string_view>(m_previousAnswer) : std::nullopt);
    std::string working = prepared.substr(0, prepared.find('>'));
    if (!balanceParentheses(working, depth == 0)) {
        return std::string(kSyntaxError);
    }
    settleLeadingSigns(working, m_rules);
    settleUnarySigns(working, m_rules, true);
    working = insertImpliedProducts(working, m_rules);
    reduce(working, depth);

    // Every result is in normal form, also one that only lost its signs ("--5.0" gives 5).
    std::string result = writeNumber(readPlain(working));
    if (const std::size_t at = prepared.find(">roundto("); at != npos) {
        const std::size_t from = at + std::string_view(">roundto(").size();
        const std::string_view placesText =
            std::string_view(prepared).substr(from, prepared.find(')', from) - from);
        const std::optional<std::int32_t> places = toInt32(readPlain(placesText));
        if (!places) {
            throw MathError(MathFault::Overflow);
        }
        result = writeNumber(RoundToPlaces(readPlain(result), *places));
    }
    if (prepared.find(">frac") != npos) {
        result = GetFractionStr(readPlain(result));
    }
    return result;
}

void Evaluation::reduce(std::string& working, int depth)
{
    while (true) {
        if (const std::optional<double> value = plainValue(working)) {
            working = writeNumber(*value);
            return;
        }
        normaliseSigns(working, m_rules);
        if (working.find('(') != npos &&
            (reduceFunction(working, depth) || reduceGroup(working, depth))) {
            continue;
        }
        if (reducePower(working, m_rules) || reduceProduct(working) || reduceSum(working)) {
            continue;
        }
        applyTrailingMarks(working);
        return;
    }
}

bool Evaluation::reduceFunction(std::string& working, int depth)
{
    for (const auto& [name, function] : kFunctions) {
        std::size_t at = working.find(name); // a memchr scan; rfind compares at every position
        if (at == npos) {
            continue;
        }
        if (function == Function::Sqr) {
            at = working.rfind(name);
        }
        const std::size_t open = at + name.size() - 1;
        const std::size_t close = matchingClose(working, open);
        const std::string argument =
            evaluate(std::string_view(working).substr(open + 1, close - open - 1), depth + 1);
        const double value = apply(function, readPlain(argument));
        // Letters before the name that end in a name would take a "(" kept for it and make
        // another call: there the value is written as first written (intint(-2.5)^2).
        const bool inWord = std::any_of(kFunctions.begin(), kFunctions.end(), [&](const auto& f) {
            return std::string_view(working).substr(0, at).ends_with(
                f.name.substr(0, f.name.size() - 1));
        });
        if (m_rules.on(Mend::EnclosedFunctionValue) && IsNegative(value) && !inWord &&
            close + 1 < working.size() && working[close + 1] == '^') {
            m_rules.record(Mend::EnclosedFunctionValue);
            working.replace(at, close - at + 1, "(" + writeNumber(value) + ")"); // as (-0.5)^2
            return true;
        }
        if (!inWord && takeFactorialFirst(working, at, close, value)) {
            return true;
        }
        working.replace(at, close - at + 1, writeNumber(value));
        return true;
    }
    return false;
}

bool Evaluation::reduceGroup(std::string& working, int depth)
{
    for (std::size_t open = working.find('('); open != npos; open = working.find('(', open + 1)) {
        std::size_t close = matchingClose(working, open);
        const std::string_view content =
            std::string_view(working).substr(open + 1, close - open - 1);
        if (const std::optional<double> value = plainValue(content)) {
            if (close + 1 < working.size() && working[close + 1] == '^') {
                dropPowerBaseSign(working, open, close);
                continue; // the power step needs to see the parentheses: (-2)^2
            }
            if (takeFactorialFirst(working, open, close, *value)) {
                return true;
            }
            working.replace(open, close - open + 1, writeNumber(*value));
            return true;
        }
        const std::string result = evaluate(content, depth + 1);
        if (!IsPlainNumber(result)) {
            fail();
        }
        working.replace(open + 1, close - open - 1, result);
        return true;
    }
    return false;
}

// The power step scans its left operand back from "^" and stops at a "+" or a blank, inside the
// group: (+5)^2 and (\t5)^2 keep only the digits, as typed, between their parentheses.
bool Evaluation::dropPowerBaseSign(std::string& working, std::size_t open, std::size_t close)
{
    if (!m_rules.on(Mend::PlainPowerBase)) {
        return false;
    }
    std::size_t first = open + 1;
    while (working[first] == ' ' || working[first] == '\t') {
        ++first;
    }
    if (working[first] == '+') {
        ++first;
    }
    std::size_t last = close - 1;
    while (working[last] == ' ' || working[last] == '\t') {
        --last;
    }
    if (first == open + 1 && last == close - 1) {
        return false;
    }
    m_rules.record(Mend::PlainPowerBase);
    working.erase(last + 1, close - last - 1);
    working.erase(open + 1, first - open - 1);
    return true;
}

// A minus at the start or after "(", "*", "/", "^" or "mod" only negates what follows it.
bool negatesOnly(std::string_view working, std::size_t minus)
{
    if (minus == 0) {
        return true;
    }
    const char before = working[minus - 1];
    return before == '(' || before == '*' || before == '/' || before == '^' ||
           working.substr(0, minus).ends_with("mod");
}

// Without its parentheses a group's factorial can be misread: a negative group's sign joins the
// "+" or "-" before it (2+(-0.5)! as 2-0.5!), a minus that only negates becomes the number's own
// sign (2*-(3)! as 2*-3!, the factorial of -3), and before "^" the power step scans back from
// "^" past a minus after "^" or "mod" (2^(-0.5)!^2 as 2^-(0.5!^2)) and gives a negative base its
// sign outside the power ((-1.5)!^2 as -(1.5...^2)). So there the factorial is taken first, the
// marks read as the step that takes the operand reads them: percent first before "^", factorial
// first otherwise; a negative factorial before "^" stays in parentheses. A function's value is
// read as a group is, its factorial taken in the same places: 2+sin(-30)!, -sqr(9)!. Marks
// that a digit, "." or "(" follows do not end the operand and are left alone.
// first: the group's "(" or the function name's first letter; close: its ")".
bool Evaluation::takeFactorialFirst(std::string& working, std::size_t first, std::size_t close,
                                    double value)
{
    std::size_t end = close + 1;
    while (end < working.size() && (working[end] == '!' || working[end] == '%')) {
        ++end;
    }
    const std::string_view marks = std::string_view(working).substr(close + 1, end - close - 1);
    if (lastIgnoring(marks, '%') != '!' ||
        (end < working.size() && continuesOperand(working[end]))) {
        return false;
    }
    const bool call = working[first] != '(';
    const auto on = [&](Mend groupMend) {
        return m_rules.on(call ? Mend::FunctionValueFactorial : groupMend);
    };
    const char before = first == 0 ? '\0' : working[first - 1];
    const bool percent = lastIgnoring(marks, '!') == '%';
    const bool beforePower = end < working.size() && working[end] == '^';
    const bool negated =
        on(Mend::NegatedGroupFactorial) && before == '-' && negatesOnly(working, first - 1);
    const bool joined = on(Mend::NegativeGroupFactorial) && isSign(before) && IsNegative(value);
    std::optional<double> factorial;
    try {
        factorial = MoreMath::Factorial(percent && beforePower ? value / 100 : value);
    } catch (const MathError&) {
    }
    const bool powerBase = on(Mend::FactorialPowerBase) && beforePower && IsNegative(value) &&
                           (!factorial || IsNegative(*factorial) || before == '^' ||
                            working.substr(0, first).ends_with("mod"));
    if (!negated && !joined && !powerBase) {
        return false;
    }
    // Recorded also when the factorial fails: 2*-(-3)!.
    if (call) {
        m_rules.record(Mend::FunctionValueFactorial);
    }
    if (negated && !call) {
        m_rules.record(Mend::NegatedGroupFactorial);
    }
    if (joined && !call) {
        m_rules.record(Mend::NegativeGroupFactorial);
    }
    if (powerBase && !call) {
        m_rules.record(Mend::FactorialPowerBase);
    }
    if (!factorial) {
        fail();
    }
    const double x = percent && !beforePower ? *factorial / 100 : *factorial;
    const std::string number = writeNumber(x);
    working.replace(first, end - first, powerBase && IsNegative(x) ? "(" + number + ")" : number);
    return true;
}

namespace {
// Named rather than written as lambdas among byUnit's arguments, which clang-format 14 and 19
// lay out differently.
double sineOfRadians(double r)
{
    return std::sin(r);
}
double cosineOfRadians(double r)
{
    return std::cos(r);
}
double tangentOfRadians(double r)
{
    return checked::finite(std::tan(r));
}
double arcTangentInRadians(double r)
{
    return std::atan(r);
}
} // namespace

double Evaluation::byUnit(double (*degrees)(double), double (*radians)(double),
                          double (*grads)(double), double x) const
{
    switch (m_unit) {
    case AngleUnit::Degrees:
        return degrees(x);
    case AngleUnit::Radians:
        return radians(x);
    case AngleUnit::Grads:
        return grads(x);
    }
    fail();
}

double Evaluation::apply(Function function, double x) const
{
    using namespace MoreMath;
    switch (function) {
    case Function::Log:
        return Log10(x);
    case Function::Ln:
        return checked::naturalLog(x);
    case Function::Exp:
        return checked::exponential(x);
    case Function::Sin:
        return byUnit(SinDeg, sineOfRadians, SinGrad, x);
    case Function::Asn:
        return byUnit(AsnDeg, AsnRad, AsnGrad, x);
    case Function::Cos:
        return byUnit(CosDeg, cosineOfRadians, CosGrad, x);
    case Function::Acs:
        return byUnit(AcsDeg, AcsRad, AcsGrad, x);
    case Function::Tan:
        return byUnit(TanDeg, tangentOfRadians, TanGrad, x);
    case Function::Atn:
        return byUnit(AtnDeg, arcTangentInRadians, AtnGrad, x);
    case Function::Sqr:
        return checked::squareRoot(x);
    case Function::Int:
        return std::trunc(x);
    case Function::Abs:
        return std::fabs(x);
    }
    fail();
}

} // namespace

std::string EvaluateExpression(std::string_view expression, std::string_view previousAnswer,
                               AngleUnit unit) noexcept
{
    return EvaluateExpression(expression, previousAnswer, unit, allMends());
}

std::string EvaluateExpression(std::string_view expression, std::string_view previousAnswer,
                               AngleUnit unit, Mends mends, Mends* applied) noexcept
{
    Evaluation evaluation(previousAnswer, unit, mends);
    std::string result;
    try {
        result = evaluation.evaluate(expression, 0);
    } catch (...) {
        // A math failure, a malformed text or memory running out: the user sees one text.
        result = std::string(kError);
    }
    if (applied != nullptr) {
        *applied = evaluation.applied();
    }
    return result;
}

} // namespace vq::reference
