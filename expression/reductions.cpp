#include "app/math_error.h"
#include "app/number_text.h"
#include "expression/evaluator.h"
#include "expression/more_math.h"
#include "expression/operand_scanner.h"
#include "expression/working_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// EvaluateExpression: preparation of the text, then reductions, each of which computes one thing
// and writes its value back as a number text. The working text is a chain of characters
// (WorkingText), so a reduction costs what it reads and writes, not the length of the text; and
// an inner text (a function's argument, a group's content) is reduced where it stands whenever
// preparing it again would change nothing.
namespace vq {
namespace {

using Node = WorkingText::Node;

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

// Searched in this order; a name counts wherever its letters stand, so "atan(1)" holds "tan(".
constexpr std::array<std::string_view, 12> kFunctionNames = {
    "log(", "ln(", "exp(", "sin(", "asn(", "cos(", "acs(", "tan(", "atn(", "sqr(", "int(", "abs("};
constexpr std::array<Function, 12> kFunctions = {
    Function::Log, Function::Ln,  Function::Exp, Function::Sin, Function::Asn, Function::Cos,
    Function::Acs, Function::Tan, Function::Atn, Function::Sqr, Function::Int, Function::Abs};

[[noreturn]] void fail()
{
    throw MathError(MathFault::InvalidArgument);
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSign(char c)
{
    return c == '+' || c == '-';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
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

// A math failure given back as no value. The reductions report failure by returning, not by
// throwing: a failure deep inside nested groups would otherwise unwind every level, which costs
// more than all the rest of a failing evaluation.
template <class Compute> std::optional<double> computed(Compute compute)
{
    try {
        return compute();
    } catch (const MathError&) {
        return std::nullopt;
    }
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

// A table per character; the preparation runs once per character of every text.
template <class Rule> constexpr std::array<char, 256> characterTable(Rule rule)
{
    std::array<char, 256> table{};
    for (int c = 0; c < 256; ++c) {
        table[static_cast<std::size_t>(c)] = rule(static_cast<char>(c));
    }
    return table;
}

constexpr std::array<char, 256> kLower = characterTable(
    [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
// Ends a value, so that a name after it multiplies: 2pi, 3!sin(30).
constexpr std::array<char, 256> kEndsValue = characterTable([](char c) -> char {
    return (c >= '0' && c <= '9') || c == '.' || c == ')' || c == '!' || c == '%';
});

// What a reduction can remove from a text or a number can hold: digits, ".", signs, exponent
// letters, operators, marks, parentheses, blanks (at the ends) and letters (of names, "mod", and
// of "pi" and "ans" once an inserted answer is prepared again). Anything else, "," or "#" or a
// control character, is never part of a number, of an operator or of a name: no step removes it
// except by replacing a group or argument around it, which needs that inner text to give a
// number first. A text holding one can only end in "Error".
constexpr std::array<char, 256> kCanGo = characterTable([](char c) -> char {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           std::string_view(".+-*/^%!() \t").find(c) != std::string_view::npos;
});

std::size_t character(char c)
{
    return static_cast<unsigned char>(c);
}

bool holdsWhatCannotGo(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return kCanGo[character(c)] == 0; });
}

std::string lowerWithoutSpaces(std::string_view expression)
{
    std::string text(expression.size(), '\0');
    std::size_t length = 0;
    for (const char c : expression) {
        text[length] = kLower[character(c)];
        length += c != ' ' ? 1 : 0;
    }
    text.resize(length);
    return text;
}

// Length of "pi", "ans" or a function name with its "(" at position i; 0 when none starts there.
std::size_t nameLengthAt(std::string_view text, std::size_t i)
{
    // Every name begins with one of these letters; this runs for every character of the text.
    static constexpr std::array<bool, 256> kFirstLetters = [] {
        std::array<bool, 256> first{};
        for (const char c : std::string_view("palescti")) {
            first[static_cast<unsigned char>(c)] = true;
        }
        return first;
    }();
    if (!kFirstLetters[static_cast<unsigned char>(text[i])]) {
        return 0;
    }
    const std::string_view rest = text.substr(i);
    if (rest.starts_with("pi")) {
        return 2;
    }
    if (rest.starts_with("ans")) {
        return 3;
    }
    for (const std::string_view name : kFunctionNames) {
        if (rest.starts_with(name)) {
            return name.size();
        }
    }
    return 0;
}

// 2pi, pi2, 2sin(30) and sin(30)sin(30) multiply as they read, instead of joining digits.
std::string insertNameProducts(std::string_view text)
{
    // Each character gives at most itself and a "*" before it.
    std::string out(2 * text.size(), '\0');
    std::size_t length = 0;
    bool afterValue = false;    // the previous item ends a value
    bool afterConstant = false; // the previous item is a whole "pi" or "ans"
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t nameLength = nameLengthAt(text, i); nameLength > 0) {
            const std::string_view name = text.substr(i, nameLength);
            if (afterValue) {
                out[length++] = '*';
            }
            length += name.copy(out.data() + length, nameLength);
            afterConstant = name == "pi" || name == "ans";
            afterValue = afterConstant;
            i += nameLength;
            continue;
        }
        const char c = text[i];
        if (afterConstant && (isDigit(c) || c == '.')) {
            out[length++] = '*';
        }
        out[length++] = c;
        afterValue = kEndsValue[character(c)] != 0;
        afterConstant = false;
        ++i;
    }
    out.resize(length);
    return out;
}

// An answer made only of these characters reads the same once prepared again (an "E" as an "e"),
// so the groups that hold it can be reduced where they stand.
bool preparesToItself(std::string_view answer)
{
    return answer.find_first_not_of("0123456789.+-*/^%!,()eE") == npos;
}

// Without a previous answer "ans" stays as it is. fromAnswer, when given, tells per character of
// the result whether it is one of the previous answer's (1) or not (0).
std::string replaceConstants(std::string_view text, std::optional<std::string_view> previousAnswer,
                             std::vector<char>* fromAnswer)
{
    std::string out;
    out.reserve(text.size());
    std::vector<std::size_t> answerStarts;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] != 'p' && text[i] != 'a') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != 'p' && text[end] != 'a') {
                ++end;
            }
            out.append(text, i, end - i);
            i = end;
        } else if (text.substr(i).starts_with("pi")) {
            out += piText();
            i += 2;
        } else if (previousAnswer && text.substr(i).starts_with("ans")) {
            if (previousAnswer->empty()) {
                out += '0';
            } else {
                out += '(';
                answerStarts.push_back(out.size());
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
    if (fromAnswer != nullptr) {
        fromAnswer->assign(out.size(), 0);
        for (const std::size_t start : answerStarts) {
            std::fill_n(fromAnswer->begin() + static_cast<std::ptrdiff_t>(start),
                        previousAnswer->size(), 1);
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

// Per "(" of a balanced text the position of its ")".
std::vector<std::size_t> matchingCloses(std::string_view text)
{
    std::vector<std::size_t> closes(text.size(), npos);
    std::vector<std::size_t> unclosed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') {
            unclosed.push_back(i);
        } else if (text[i] == ')') {
            if (unclosed.empty()) {
                fail();
            }
            closes[unclosed.back()] = i;
            unclosed.pop_back();
        }
    }
    return closes;
}

// After these a sign can only be the sign of what follows it: "(", "*", "/", "^" and "mod".
// text ends just before the sign.
bool endsInUnaryPosition(std::string_view text)
{
    if (text.empty()) {
        return false;
    }
    const char before = text.back();
    return before == '(' || before == '*' || before == '/' || before == '^' ||
           text.ends_with("mod");
}

// A run of two or more signs in a unary position that holds a "-" means its net sign: "-" for an
// odd number of "-", nothing for an even one. So 2*--0.5 is 2*0.5, where folding "--" to "+"
// would leave 2*+0.5, which is no product. The text's own start keeps the leading-pair rule.
std::string_view netUnarySign(std::string_view run)
{
    const auto minuses = std::count(run.begin(), run.end(), '-');
    return minuses % 2 == 1 ? "-" : "";
}

// Settles the runs of signs in unary positions before negated groups are wrapped, which look at
// the one character before "-(": 7/--(4) is 7/(4), and 8/+-(2) is 8/-(2), wrapped. marks, when
// given, are kept for the characters kept.
void settleUnarySigns(std::string& text, std::vector<char>* marks)
{
    std::size_t run = text.find_first_of("+-");
    if (run == npos) {
        return;
    }
    std::string out;
    out.reserve(text.size());
    std::vector<char> kept;
    std::size_t done = 0;
    for (; run != npos; run = text.find_first_of("+-", run)) {
        std::size_t end = run + 1;
        while (end < text.size() && isSign(text[end])) {
            ++end;
        }
        const std::string_view signs = std::string_view(text).substr(run, end - run);
        if (signs.size() >= 2 && signs.find('-') != npos &&
            endsInUnaryPosition(std::string_view(text).substr(0, run))) {
            out.append(text, done, run - done);
            const std::string_view net = netUnarySign(signs);
            out += net;
            if (marks != nullptr) {
                kept.insert(kept.end(), marks->begin() + static_cast<std::ptrdiff_t>(done),
                            marks->begin() + static_cast<std::ptrdiff_t>(run + net.size()));
            }
            done = end;
        }
        run = end;
    }
    if (done == 0) {
        return;
    }
    out.append(text, done);
    text = std::move(out);
    if (marks != nullptr) {
        kept.insert(kept.end(), marks->begin() + static_cast<std::ptrdiff_t>(done), marks->end());
        *marks = std::move(kept);
    }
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

// 2(3) and (2)(3) multiply; -(x) is -1*(x); after "*", "/", "^" or "mod" a negated group is
// wrapped whole, so 2^-(1+1) is 2^(-1*(1+1)), unless a "^" follows it: then the power step reads
// "-(" x ")^" y as the negation of the power, so 3*-(2)^2 is 3*-(2^2) like 3*-2^2. Nor when a
// factorial follows it: the group step takes the factorial before the minus, so 2*-(3)! is 2*-6.
// marks, when given, are carried over to the characters kept and are false for those inserted.
std::string insertImpliedProducts(std::string_view text, std::vector<char>* marks)
{
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    std::vector<char> kept;
    const auto insert = [&](std::string_view inserted) {
        out += inserted;
        if (marks != nullptr) {
            kept.resize(out.size(), 0);
        }
    };
    std::vector<std::uint32_t> wrapCloses; // per ")" of text: the wrapped groups it ends
    std::vector<std::size_t> closes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '(' && c != ')') { // copied as they stand, up to the next parenthesis
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '(' && text[end] != ')') {
                ++end;
            }
            out.append(text, i, end - i);
            if (marks != nullptr) {
                kept.insert(kept.end(), marks->begin() + static_cast<std::ptrdiff_t>(i),
                            marks->begin() + static_cast<std::ptrdiff_t>(end));
            }
            i = end - 1;
            continue;
        }
        if (c == '(' && !out.empty()) {
            const char before = out.back();
            if (isDigit(before) || before == ')') {
                insert("*");
            } else if (const std::string_view beforeMinus =
                           std::string_view(out).substr(0, out.size() - 1);
                       before == '-' && !beforeMinus.ends_with('(') &&
                       endsInUnaryPosition(beforeMinus)) {
                if (closes.empty()) {
                    closes = matchingCloses(text);
                }
                if (closes[i] == npos) {
                    fail();
                }
                if ((closes[i] + 1 < text.size() && text[closes[i] + 1] == '^') ||
                    endsInFactorialAt(text, closes[i] + 1)) {
                    // Left as it stands: "-(" x ")^" y, "-(" x ")!".
                } else {
                    out.back() = '(';
                    insert("-1*");
                    if (wrapCloses.empty()) {
                        wrapCloses.resize(text.size());
                    }
                    ++wrapCloses[closes[i]];
                }
            } else if (before == '-') {
                insert("1*");
            }
        }
        out += c;
        if (marks != nullptr) {
            kept.push_back((*marks)[i]);
        }
        if (c == ')') {
            if (!wrapCloses.empty()) {
                insert(std::string(wrapCloses[i], ')'));
            }
            if (i + 1 < text.size() && (isDigit(text[i + 1]) || text[i + 1] == '(')) {
                insert("*");
            }
        }
    }
    if (marks != nullptr) {
        *marks = std::move(kept);
    }
    return out;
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

// Folding the signs of a text works on each maximal run of "+" and "-" apart from the others:
// "--" to "+" (not at the text's first character), "+-" and "-+" to "-", "++" to "+", and a
// leading "--" removed once a pass, over and over until a whole pass changes nothing. So 5---3
// becomes 5-3, and ----5-3 becomes 5-3.
std::string foldedRun(std::string run, bool leading)
{
    bool changed = true;
    while (changed) {
        changed = false;
        if (leading && run.starts_with("--")) {
            run.erase(0, 2); // one leading pair per pass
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
// -1*(3)! like a minus typed alone, and --(3.2)! is (3.2)!. marks, when given, are kept for the
// characters kept.
void settleLeadingSigns(std::string& text, std::vector<char>* marks)
{
    std::size_t end = 0;
    while (end < text.size() && isSign(text[end])) {
        ++end;
    }
    if (end < 2 || end == text.size() || text[end] != '(') {
        return; // a plain number after the run is taken before the signs are folded: ++5 fails
    }
    const std::string folded = foldedRun(text.substr(0, end), true);
    if (folded == "+") {
        return; // +--(4)! folds to +1*4! and gives 24, where +(4)! would fail
    }
    text.replace(0, end, folded);
    if (marks != nullptr) {
        marks->erase(marks->begin() + static_cast<std::ptrdiff_t>(folded.size()),
                     marks->begin() + static_cast<std::ptrdiff_t>(end));
    }
}

// Whether a text is one number as the strict conversion reads it (no blanks at its ends), read
// only as far as it can still be one: most texts give up within a few characters.
template <class Characters> std::optional<double> readNumber(Characters characters)
{
    std::string number;
    int points = 0;
    int exponents = 0;
    char previous = '\0';
    for (const char c : characters) {
        if (c == '.') {
            if (++points > 1 || exponents > 0) {
                return std::nullopt;
            }
        } else if (c == 'e' || c == 'E') {
            if (++exponents > 1) {
                return std::nullopt;
            }
        } else if (isSign(c)) {
            if (!number.empty() && previous != 'e' && previous != 'E') {
                return std::nullopt;
            }
        } else if (!isDigit(c)) {
            return std::nullopt;
        }
        number += c;
        previous = c;
    }
    return strictToDouble(number);
}

enum class MarkOrder { PercentFirst, FactorialFirst };

std::optional<double> operandValue(std::string_view operand, const OperandScan& scan,
                                   std::string_view stripped, MarkOrder order)
{
    std::optional<double> value = plainValue(without(operand, stripped));
    if (value && order == MarkOrder::PercentFirst && scan.percent) {
        *value /= 100;
    }
    if (value && scan.factorial) {
        value = computed([&] { return MoreMath::Factorial(*value); });
    }
    if (value && order == MarkOrder::FactorialFirst && scan.percent) {
        *value /= 100;
    }
    return value;
}

// No operator is left; however many marks stand, each applies once, factorial first. No text
// when that fails.
std::optional<std::string> applyTrailingMarks(std::string working)
{
    const bool percent = lastIgnoring(working, '!') == '%';
    const bool factorial = lastIgnoring(working, '%') == '!';
    if (factorial) {
        const std::optional<double> value = plainValue(without(working, "%!"));
        const std::optional<double> product =
            value ? computed([&] { return MoreMath::Factorial(*value); }) : std::nullopt;
        std::optional<std::string> text = product ? numberToText(*product) : std::nullopt;
        if (!text) {
            return std::nullopt;
        }
        working = std::move(*text);
    }
    if (percent) {
        const std::optional<double> value = plainValue(without(working, "%!"));
        std::optional<std::string> text = value ? numberToText(*value / 100) : std::nullopt;
        if (!text) {
            return std::nullopt;
        }
        working = std::move(*text);
    }
    return working;
}

bool balanced(std::string_view operand)
{
    int depth = 0;
    for (const char c : operand) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// Whether a sign after this node can only be the sign of what follows it: the node is "(", "*",
// "/", "^" or the "d" of "mod".
bool endsUnaryPosition(const WorkingText& text, Node node)
{
    const char c = text.at(node);
    return c == '(' || c == '*' || c == '/' || c == '^' ||
           (c == 'd' && text.at(text.previous(node)) == 'o' &&
            text.at(text.previous(text.previous(node))) == 'm');
}

// The chain between two nodes, for the operand scanner's walk.
class ChainText
{
public:
    using Position = Node;

    ChainText(const WorkingText& text, Node from, Node to)
        : m_text(text)
        , m_from(from)
        , m_to(to)
    {}

    Position next(Position position) const { return m_text.next(position); }
    Position previous(Position position) const { return m_text.previous(position); }
    bool inside(Position position) const { return position != m_from && position != m_to; }
    char at(Position position) const { return inside(position) ? m_text.at(position) : '\0'; }

private:
    const WorkingText& m_text;
    Node m_from;
    Node m_to;
};

// The nodes from first up to (not including) end, as characters.
class ChainRange
{
public:
    class Iterator
    {
    public:
        Iterator(const WorkingText& text, Node node)
            : m_text(&text)
            , m_node(node)
        {}
        char operator*() const { return m_text->at(m_node); }
        Iterator& operator++()
        {
            m_node = m_text->next(m_node);
            return *this;
        }
        bool operator!=(const Iterator& other) const { return m_node != other.m_node; }

    private:
        const WorkingText* m_text;
        Node m_node;
    };

    ChainRange(const WorkingText& text, Node first, Node end)
        : m_text(text)
        , m_first(first)
        , m_end(end)
    {}
    Iterator begin() const { return {m_text, m_first}; }
    Iterator end() const { return {m_text, m_end}; }

private:
    const WorkingText& m_text;
    Node m_first;
    Node m_end;
};

// The plain value of the characters strictly between two nodes: blanks at both ends are allowed.
std::optional<double> plainBetween(const WorkingText& text, Node from, Node to)
{
    Node first = text.next(from);
    while (first != to && isBlank(text.at(first))) {
        first = text.next(first);
    }
    if (first == to) {
        return std::nullopt;
    }
    Node last = text.previous(to);
    while (isBlank(text.at(last))) {
        last = text.previous(last);
    }
    return readNumber(ChainRange(text, first, text.next(last)));
}

struct Operands
{
    Node first = 0; // the left operand's first character
    Node last = 0;  // the right operand's last character
    double left = 0;
    double right = 0;
    bool leftEnclosed = false;
    bool whole = true; // each operand holds the ")" of every "(" it holds, and the other way round
};

class Evaluation
{
public:
    Evaluation(std::string_view previousAnswer, AngleUnit unit)
        : m_previousAnswer(previousAnswer)
        , m_unit(unit)
    {}

    // The result text, "Syntax error" for unbalanced parentheses; none for any other failure
    // (memory running out still throws).
    std::optional<std::string> evaluate(std::string_view expression, int depth);

private:
    // One evaluation's working text: the nodes strictly between lo and hi of a chain, the whole
    // chain for a text prepared just now, or a group's inside reduced where it stands.
    struct Level
    {
        Level(WorkingText& text_, int depth_)
            : text(text_)
            , lo(text_.head())
            , hi(text_.tail())
            , depth(depth_)
            , caretsEnd(text_.carets().size())
            , fresh(true)
        {}
        Level(WorkingText& text_, std::int32_t group, int depth_)
            : text(text_)
            , lo(text_.group(group).open)
            , hi(text_.group(group).close)
            , depth(depth_)
            , opens(group + 1)
            , junk(text_.group(group).junk)
            , carets(text_.group(group).carets)
            , caretsEnd(text_.group(group).caretsEnd)
            , stars(text_.group(group).stars)
            , slashes(text_.group(group).slashes)
            , mods(text_.group(group).mods)
        {}

        WorkingText& text;
        Node lo;
        Node hi;
        int depth;
        // Indices of the first list entries after lo; caretsEnd: of the first "^" after hi.
        std::int32_t opens = 0;
        std::int32_t junk = 0;
        std::int32_t carets = 0;
        std::int32_t caretsEnd = 0;
        std::int32_t stars = 0;
        std::int32_t slashes = 0;
        std::int32_t mods = 0;
        std::array<std::int32_t, kFunctionNames.size()> namesFrom = {};
        std::array<std::int32_t, kFunctionNames.size()> namesTo = {};
        bool namesKnown = false;
        bool fresh = false; // its runs of signs are not folded yet
        bool mayHoldNames = true;
        // Blanks at the ends change only when removed signs leave blanks in front: nothing is
        // written into them and they are never part of what a reduction replaces.
        bool endsKnown = false;
        Node lastLeadingBlank = 0; // lo when there is none
        Node firstTrailingBlank = 0;
        std::int32_t junkAfterBlanks = 0;
        std::vector<Node> unfolded; // a node in each run of signs that a rewrite lengthened
        bool summing = false;
        Node sumsAfter = 0; // no "+" or "-" up to here is a candidate of the sum step
    };

    // What a step of the reductions did: found nothing to do, reduced something, or failed.
    enum class Step { None, Reduced, Failed };

    std::optional<std::string> reduce(Level& level);
    std::optional<double> levelValue(Level& level);
    void foldAllSigns(Level& level);
    void foldUnfoldedSigns(Level& level);
    void foldRun(Level& level, Node first, Node last);
    Step reduceFunction(Level& level);
    Step reduceGroup(Level& level);
    void dropPowerBaseSign(WorkingText& text, Node open, Node close);
    std::optional<Step> takeFactorialFirst(Level& level, Node first, Node open, Node close,
                                           double value);
    Step reducePower(Level& level);
    Step reduceProduct(Level& level);
    Step reduceSum(Level& level);
    std::optional<std::string> evaluateInner(Level& level, std::int32_t group, bool argument);
    bool endsInName(const Level& level, Node last) const;
    std::optional<Operands> takeOperands(Level& level, Node leftAnchor, Node rightAnchor,
                                         std::string_view stripped, MarkOrder order);
    Node replace(Level& level, Node first, Node last, const std::string& number);
    std::optional<Node> replaceOperation(Level& level, const Operands& operands,
                                         std::optional<double> result);
    double apply(Function function, double x) const;
    double byUnit(double (*degrees)(double), double (*radians)(double), double (*grads)(double),
                  double x) const;

    std::string_view m_previousAnswer;
    AngleUnit m_unit;
    // Results of inner texts copied out and prepared, by depth and text: below the top level an
    // evaluation depends on nothing else.
    std::unordered_map<std::string, std::string> m_preparedAgain;
};

std::optional<std::string> Evaluation::evaluate(std::string_view expression, int depth)
{
    if (depth > kMaxRecursion || expression.size() > kMaxTextLength) {
        return std::nullopt;
    }
    // Inner texts come from a text whose "ans" were all replaced, so an "ans" there came with the
    // answer itself; replacing it again would insert the answer without end. An answer inserted
    // as it came may read otherwise once prepared again, so its characters are followed.
    const bool followAnswer = depth == 0 && !preparesToItself(m_previousAnswer);
    std::vector<char> fromAnswer;
    std::string prepared;
    std::optional<WorkingText> text;
    try {
        prepared = replaceConstants(insertNameProducts(lowerWithoutSpaces(expression)),
                                    depth == 0 ? std::optional<std::string_view>(m_previousAnswer)
                                               : std::nullopt,
                                    followAnswer ? &fromAnswer : nullptr);
        std::string working = prepared.substr(0, prepared.find('>'));
        if (!balanceParentheses(working, depth == 0)) {
            return std::string(kSyntaxError);
        }
        if (holdsWhatCannotGo(working)) {
            return std::nullopt; // reducing it all would end in "Error" just the same
        }
        if (followAnswer) {
            fromAnswer.resize(std::min(fromAnswer.size(), prepared.find('>'))); // cut like the text
            fromAnswer.resize(working.size(), 0);                               // ")" appended
        }
        settleLeadingSigns(working, followAnswer ? &fromAnswer : nullptr);
        settleUnarySigns(working, followAnswer ? &fromAnswer : nullptr);
        const std::string implied =
            insertImpliedProducts(working, followAnswer ? &fromAnswer : nullptr);
        text.emplace(implied, kFunctionNames, followAnswer ? &fromAnswer : nullptr);
    } catch (const MathError&) {
        return std::nullopt;
    }
    Level whole(*text, depth);

    // Every result is in normal form, also one that only lost its signs ("--5.0" gives 5).
    const std::optional<std::string> reduced = reduce(whole);
    const std::optional<double> value = reduced ? plainValue(*reduced) : std::nullopt;
    std::optional<std::string> result = value ? numberToText(*value) : std::nullopt;
    if (!result || prepared.find('>') == npos) {
        return result;
    }
    try {
        if (const std::size_t at = prepared.find(">roundto("); at != npos) {
            const std::size_t from = at + std::string_view(">roundto(").size();
            const std::string_view placesText =
                std::string_view(prepared).substr(from, prepared.find(')', from) - from);
            const std::optional<std::int32_t> places = toInt32(readPlain(placesText));
            if (!places) {
                return std::nullopt;
            }
            result = writeNumber(RoundToPlaces(readPlain(*result), *places));
        }
        if (prepared.find(">frac") != npos) {
            result = GetFractionStr(readPlain(*result));
        }
    } catch (const MathError&) {
        return std::nullopt;
    }
    return result;
}

// Gives the level's final text; none when the evaluation fails.
std::optional<std::string> Evaluation::reduce(Level& level)
{
    while (true) {
        if (const std::optional<double> value = levelValue(level)) {
            return numberToText(*value);
        }
        if (level.fresh) {
            foldAllSigns(level);
            level.fresh = false;
        } else {
            foldUnfoldedSigns(level);
        }
        Step step = reduceFunction(level);
        for (const auto next : {&Evaluation::reduceGroup, &Evaluation::reducePower,
                                &Evaluation::reduceProduct, &Evaluation::reduceSum}) {
            if (step != Step::None) {
                break;
            }
            step = (this->*next)(level);
        }
        if (step == Step::Failed) {
            return std::nullopt;
        }
        if (step == Step::None) {
            return applyTrailingMarks(level.text.text(level.lo, level.hi));
        }
    }
}

std::optional<double> Evaluation::levelValue(Level& level)
{
    WorkingText& text = level.text;
    if (!level.endsKnown) {
        level.endsKnown = true;
        Node first = text.next(level.lo);
        while (first != level.hi && isBlank(text.at(first))) {
            first = text.next(first);
        }
        level.lastLeadingBlank = text.previous(first);
        level.junkAfterBlanks = level.lastLeadingBlank == level.lo
                                    ? level.junk
                                    : text.junk().after(level.lastLeadingBlank);
        Node last = text.previous(level.hi);
        while (last != level.lastLeadingBlank && isBlank(text.at(last))) {
            last = text.previous(last);
        }
        level.firstTrailingBlank = text.next(last);
    }
    const Node first = text.next(level.lastLeadingBlank);
    if (first == level.firstTrailingBlank) {
        return std::nullopt; // nothing but blanks
    }
    // Anything that cannot stand in a number, between the blanks at the ends, is found at once.
    WorkingText::Positions& junk = text.junk();
    const std::int32_t found =
        junk.firstFrom(level.junkAfterBlanks, [&](std::int32_t i) { return text.alive(junk[i]); });
    if (found < junk.size() && junk[found] < level.hi && junk[found] != level.firstTrailingBlank) {
        return std::nullopt;
    }
    return readNumber(ChainRange(text, first, level.firstTrailingBlank));
}

void Evaluation::foldAllSigns(Level& level)
{
    WorkingText& text = level.text;
    for (Node node = text.next(level.lo); node != level.hi;) {
        if (!isSign(text.at(node))) {
            node = text.next(node);
            continue;
        }
        Node last = node;
        while (text.next(last) != level.hi && isSign(text.at(text.next(last)))) {
            last = text.next(last);
        }
        const Node after = text.next(last);
        if (last != node) {
            foldRun(level, node, last);
        }
        node = after;
    }
}

void Evaluation::foldUnfoldedSigns(Level& level)
{
    WorkingText& text = level.text;
    for (const Node node : level.unfolded) {
        if (!text.alive(node) || !isSign(text.at(node))) {
            continue;
        }
        Node first = node;
        while (text.previous(first) != level.lo && isSign(text.at(text.previous(first)))) {
            first = text.previous(first);
        }
        Node last = node;
        while (text.next(last) != level.hi && isSign(text.at(text.next(last)))) {
            last = text.next(last);
        }
        if (first != last) {
            foldRun(level, first, last);
        }
    }
    level.unfolded.clear();
}

void Evaluation::foldRun(Level& level, Node first, Node last)
{
    WorkingText& text = level.text;
    std::string run;
    const Node after = text.next(last);
    for (Node node = first; node != after; node = text.next(node)) {
        run += text.at(node);
    }
    const Node before = text.previous(first);
    const bool leading = before == level.lo;
    const bool unary = !leading && run.find('-') != npos && endsUnaryPosition(text, before);
    const std::string folded = unary ? std::string(netUnarySign(run)) : foldedRun(run, leading);
    if (leading && folded.empty()) {
        level.endsKnown = false; // blanks after the removed signs now lead the text: "--\t-2"
    }
    Node node = first;
    for (const char c : folded) {
        text.set(node, c);
        node = text.next(node);
    }
    if (node != after) {
        text.replace(node, last, "");
    }
    if (!folded.empty() && folded.back() == '-' && after != level.hi && text.at(after) == '(') {
        text.markMinusBefore(after);
    }
}

Evaluation::Step Evaluation::reduceFunction(Level& level)
{
    if (!level.mayHoldNames) {
        return Step::None;
    }
    WorkingText& text = level.text;
    if (!level.namesKnown) {
        level.namesKnown = true;
        for (std::size_t k = 0; k < kFunctionNames.size(); ++k) {
            if (const WorkingText::Positions* names = text.names(k)) {
                level.namesFrom[k] = names->after(level.lo);
                level.namesTo[k] = names->after(level.hi) - 1;
            }
        }
    }
    for (std::size_t k = 0; k < kFunctionNames.size(); ++k) {
        if (text.names(k) == nullptr) {
            continue;
        }
        WorkingText::Positions& names = *text.names(k);
        const auto alive = [&](std::int32_t i) { return text.alive(names[i]); };
        Node at = 0;
        if (kFunctions[k] == Function::Sqr) { // the last one: sqr(sqr(16)) works from inside
            const std::int32_t found = names.lastUpTo(level.namesTo[k], alive);
            if (found < 0 || names[found] <= level.lo) {
                continue;
            }
            at = names[found];
        } else {
            const std::int32_t found = names.firstFrom(level.namesFrom[k], alive);
            if (found == names.size() || names[found] >= level.hi) {
                continue;
            }
            at = names[found];
        }
        // The text's own nodes are numbered in text order, so the name's "(" follows its letters.
        const Node open = at + static_cast<Node>(kFunctionNames[k].size()) - 1;
        const std::int32_t group = text.groupOf(open);
        const Node close = text.group(group).close;
        const std::optional<std::string> argument = evaluateInner(level, group, true);
        const std::optional<double> x = argument ? plainValue(*argument) : std::nullopt;
        const std::optional<double> value =
            x ? computed([&] { return apply(kFunctions[k], *x); }) : std::nullopt;
        const std::optional<std::string> number = value ? numberToText(*value) : std::nullopt;
        if (!number || text.next(open) == close) {
            return Step::Failed;
        }
        const Node after = text.next(close);
        const Node before = text.previous(at);
        // Letters before the name that end in a name keep no parentheses for it: they would take
        // its "(" and make another call, which is never looked for (intint(-2.5)^2).
        const bool inWord = endsInName(level, before);
        if (IsNegative(*value) && after != level.hi && text.at(after) == '^' && !inWord) {
            // An enclosed base, as in (-0.5)^2: cos(120)^2 is 0.25, not -(0.5^2). The call's own
            // parentheses stay around its value.
            replace(level, text.next(open), text.previous(close), *number);
            text.replace(at, text.previous(open), "");
            if (before != level.lo && text.at(before) == '-') {
                text.markMinusBefore(open);
            }
            return Step::Reduced;
        }
        if (!inWord) {
            if (const std::optional<Step> step =
                    takeFactorialFirst(level, at, open, close, *value)) {
                return *step;
            }
        }
        replace(level, at, close, *number);
        return Step::Reduced;
    }
    level.mayHoldNames = false; // names are never written, so none will come
    return Step::None;
}

Evaluation::Step Evaluation::reduceGroup(Level& level)
{
    WorkingText& text = level.text;
    WorkingText::Positions& opens = text.opens();
    const auto waiting = [&](std::int32_t i) {
        return text.alive(opens[i]) && !text.group(i).skippable;
    };
    for (std::int32_t i = level.opens;; ++i) {
        i = opens.firstFrom(i, waiting);
        if (i == opens.size() || opens[i] >= level.hi) {
            return Step::None;
        }
        WorkingText::Group& group = text.group(i);
        if (const std::optional<double> value = plainBetween(text, group.open, group.close)) {
            const Node after = text.next(group.close);
            if (after != level.hi && text.at(after) == '^') {
                dropPowerBaseSign(text, group.open, group.close);
                group.skippable = true; // the power step needs to see the parentheses: (-2)^2
                continue;
            }
            if (const std::optional<Step> step =
                    takeFactorialFirst(level, group.open, group.open, group.close, *value)) {
                return *step;
            }
            replace(level, group.open, group.close, writeNumber(*value));
            return Step::Reduced;
        }
        const std::optional<std::string> result = evaluateInner(level, i, false);
        if (!result || !IsPlainNumber(*result) || text.next(group.open) == group.close) {
            return Step::Failed;
        }
        replace(level, text.next(group.open), text.previous(group.close), *result);
        return Step::Reduced;
    }
}

// The power step scans its left operand back from "^" and would stop at a "+" or a blank inside
// the group: (+5)^2 and (\t5)^2 keep only their number, as typed, between the parentheses.
void Evaluation::dropPowerBaseSign(WorkingText& text, Node open, Node close)
{
    Node first = text.next(open);
    while (isBlank(text.at(first))) {
        first = text.next(first);
    }
    if (text.at(first) == '+') {
        first = text.next(first);
    }
    Node last = text.previous(close);
    while (isBlank(text.at(last))) {
        last = text.previous(last);
    }
    if (last != text.previous(close)) {
        text.replace(text.next(last), text.previous(close), "");
    }
    if (first != text.next(open)) {
        text.replace(text.next(open), text.previous(first), "");
    }
}

// Without its parentheses a group's factorial can be misread: a negative group's sign joins the
// "+" or "-" before it (2+(-0.5)! as 2-0.5!), a minus that only negates becomes the number's own
// sign (2*-(3)! as 2*-3!, the factorial of -3), and before "^" the power step scans back from
// "^" past a minus after "^" or "mod" (2^(-0.5)!^2 as 2^-(0.5!^2)) and gives a negative base its
// sign outside the power ((-1.5)!^2 as -(1.5...^2)). So there the factorial is taken first, the
// marks read as the step that takes the operand reads them: percent first before "^", factorial
// first otherwise; a negative factorial before "^" stays in parentheses. A function's value is
// read as a group is, its factorial taken in the same places: 2+sin(-30)!, -sqr(9)!; taking it
// in the function step leaves no "-(" that preparing an inner text again would read otherwise.
// Marks that a digit, "." or "(" follows do not end the operand and are left alone. first: the
// group's "(" or the name's first letter; open and close: the parentheses. No step when the operand
// is not such a one.
std::optional<Evaluation::Step> Evaluation::takeFactorialFirst(Level& level, Node first, Node open,
                                                               Node close, double value)
{
    WorkingText& text = level.text;
    std::string marks;
    Node last = close;
    for (Node mark = text.next(last);
         mark != level.hi && (text.at(mark) == '!' || text.at(mark) == '%');
         mark = text.next(mark)) {
        marks += text.at(mark);
        last = mark;
    }
    if (lastIgnoring(marks, '%') != '!') {
        return std::nullopt;
    }
    const Node after = text.next(last);
    if (after != level.hi && continuesOperand(text.at(after))) {
        return std::nullopt;
    }
    const Node before = text.previous(first);
    const char sign = before == level.lo ? '\0' : text.at(before);
    const bool percent = lastIgnoring(marks, '!') == '%';
    const bool beforePower = after != level.hi && text.at(after) == '^';
    const bool negated = sign == '-' && (text.previous(before) == level.lo ||
                                         endsUnaryPosition(text, text.previous(before)));
    const bool joined = isSign(sign) && IsNegative(value);
    const bool negativeBase = beforePower && IsNegative(value);
    if (!negated && !joined && !negativeBase) {
        return std::nullopt; // the factorial of a fraction is not cheap: not taken twice
    }
    const std::optional<double> factorial =
        computed([&] { return MoreMath::Factorial(percent && beforePower ? value / 100 : value); });
    const bool powerBase = negativeBase && (!factorial || IsNegative(*factorial) || sign == '^' ||
                                            (sign == 'd' && endsUnaryPosition(text, before)));
    if (!negated && !joined && !powerBase) {
        return std::nullopt;
    }
    const std::optional<double> x =
        factorial && percent && !beforePower ? std::optional<double>(*factorial / 100) : factorial;
    const std::optional<std::string> number = x ? numberToText(*x) : std::nullopt;
    if (!number) {
        return Step::Failed;
    }
    if (powerBase && IsNegative(*x)) {
        replace(level, text.next(open), text.previous(close), *number);
        text.replace(text.next(close), last, "");
        if (first != open) {
            text.replace(first, text.previous(open), ""); // the name
            if (sign == '-') {
                text.markMinusBefore(open);
            }
        }
        return Step::Reduced;
    }
    replace(level, first, last, *number);
    return Step::Reduced;
}

// Whether the characters up to last end in a function's name, without its "(".
bool Evaluation::endsInName(const Level& level, Node last) const
{
    std::string letters;
    for (Node node = last; node != level.lo && letters.size() < 3;
         node = level.text.previous(node)) {
        letters.insert(letters.begin(), level.text.at(node));
    }
    return std::any_of(kFunctionNames.begin(), kFunctionNames.end(), [&](std::string_view name) {
        return std::string_view(letters).ends_with(name.substr(0, name.size() - 1));
    });
}

// The inner text of a group evaluated as the text of its own: reduced where it stands when
// preparing it again would not change it, otherwise copied out and prepared. Preparing changes
// nothing in what preparation already made: only characters of an answer inserted as it came,
// and a "-(" that folding left, are prepared otherwise.
std::optional<std::string> Evaluation::evaluateInner(Level& level, std::int32_t group,
                                                     bool argument)
{
    WorkingText& text = level.text;
    const Node open = text.group(group).open;
    const Node close = text.group(group).close;
    const int depth = level.depth + 1;
    if (depth > kMaxRecursion ||
        (text.length() > kMaxTextLength && text.longerThan(open, close, kMaxTextLength))) {
        return std::nullopt;
    }
    if (text.answerBetween(open, close) || text.minusBeforeOpenBetween(open, close)) {
        // An answer inserted for every "ans" gives the same inner text again and again.
        std::string key = std::to_string(depth) + ':' + text.text(open, close);
        if (const auto known = m_preparedAgain.find(key); known != m_preparedAgain.end()) {
            return known->second;
        }
        std::optional<std::string> result =
            evaluate(std::string_view(key).substr(key.find(':') + 1), depth);
        if (result) {
            m_preparedAgain.emplace(std::move(key), *result);
        }
        return result;
    }
    Level inner(text, group, depth);
    // A group is only evaluated once no name is left around it.
    inner.mayHoldNames = argument;
    const std::optional<std::string> reduced = reduce(inner);
    const std::optional<double> value = reduced ? plainValue(*reduced) : std::nullopt;
    return value ? numberToText(*value) : std::nullopt;
}

Evaluation::Step Evaluation::reducePower(Level& level)
{
    WorkingText& text = level.text;
    WorkingText::Positions& carets = text.carets();
    const std::int32_t found =
        carets.lastUpTo(level.caretsEnd - 1, [&](std::int32_t i) { return text.alive(carets[i]); });
    if (found < 0 || carets[found] <= level.lo) {
        return Step::None;
    }
    const Node at = carets[found]; // the last first: 2^3^2 is 2^9
    const std::optional<Operands> operands =
        takeOperands(level, at, at, "%!()", MarkOrder::PercentFirst);
    // An operand that stops inside a group, as at the blank in "(\t5)^2", would leave a "("
    // without its ")", and the next search for a group fails on it.
    if (!operands || !operands->whole) {
        return Step::Failed;
    }
    const std::optional<double> power = computed([&] {
        if (operands->leftEnclosed) {
            return checked::power(operands->left, operands->right);
        }
        // -2^2 is -(2^2), and -8^(1/3) is -2 where (-8)^(1/3) fails. The sign is the text's,
        // so that -0^0 is -1 as well.
        const double magnitude = checked::power(std::fabs(operands->left), operands->right);
        return std::signbit(operands->left) ? -magnitude : magnitude;
    });
    return replaceOperation(level, *operands, power) ? Step::Reduced : Step::Failed;
}

Evaluation::Step Evaluation::reduceProduct(Level& level)
{
    WorkingText& text = level.text;
    const auto first = [&](WorkingText::Positions& list, std::int32_t from) {
        const std::int32_t found =
            list.firstFrom(from, [&](std::int32_t i) { return text.alive(list[i]); });
        return found == list.size() || list[found] >= level.hi ? std::numeric_limits<Node>::max()
                                                               : list[found];
    };
    const Node times = first(text.stars(), level.stars);
    const Node divide = first(text.slashes(), level.slashes);
    const Node mod = first(text.mods(), level.mods);
    const Node at = std::min({times, divide, mod});
    if (at == std::numeric_limits<Node>::max()) {
        return Step::None;
    }
    const Node rightAnchor = at == mod ? at + 2 : at; // the "d" of "mod"
    const std::optional<Operands> operands =
        takeOperands(level, at, rightAnchor, "%!", MarkOrder::FactorialFirst);
    if (!operands) {
        return Step::Failed;
    }
    const std::optional<double> result = computed([&] {
        if (at == times) {
            return checked::finite(operands->left * operands->right);
        }
        if (at == divide) {
            return checked::quotient(operands->left, operands->right);
        }
        return MoreMath::Modulo(operands->left, operands->right);
    });
    return replaceOperation(level, *operands, result) ? Step::Reduced : Step::Failed;
}

// The candidates are the first "+" and the first "-" after the first character, a sign that
// follows "e" or "E" (an exponent's) passed over. Sums go from left to right and write their
// result where the left operand began, so the search goes on from there.
Evaluation::Step Evaluation::reduceSum(Level& level)
{
    WorkingText& text = level.text;
    if (!level.summing) {
        level.summing = true;
        level.sumsAfter = level.lo;
    }
    const Node start = text.next(level.lo);
    for (Node at = text.next(level.sumsAfter); at != level.hi; at = text.next(at)) {
        const char c = text.at(at);
        if (!isSign(c)) {
            continue;
        }
        if (at == start) {
            if (c == '+') {
                return Step::Failed; // "+5-3"
            }
            continue; // a "-" in front is the first number's sign
        }
        const char before = text.at(text.previous(at));
        if (before == 'e' || before == 'E') {
            continue;
        }
        const std::optional<Operands> operands =
            takeOperands(level, at, at, "%!", MarkOrder::FactorialFirst);
        if (!operands) {
            return Step::Failed;
        }
        const std::optional<Node> written = replaceOperation(
            level, *operands, computed([&] {
                return checked::finite(c == '+' ? operands->left + operands->right
                                                : operands->left - operands->right);
            }));
        if (!written) {
            return Step::Failed;
        }
        Node after = text.previous(*written);
        while (after != level.lo && isSign(text.at(after))) {
            after = text.previous(after);
        }
        level.sumsAfter = after;
        return Step::Reduced;
    }
    return Step::None;
}

// Anchors: the operator's first character for the left operand, its last for the right one
// ("mod" has three). No operands when either is not a number.
std::optional<Operands> Evaluation::takeOperands(Level& level, Node leftAnchor, Node rightAnchor,
                                                 std::string_view stripped, MarkOrder order)
{
    const WorkingText& text = level.text;
    const ChainText chain(text, level.lo, level.hi);
    const Node rightEnd = WalkOperand(chain, rightAnchor, ScanDirection::Forward);
    const Node leftEnd = WalkOperand(chain, leftAnchor, ScanDirection::Backward);
    const std::string rightText =
        rightEnd == rightAnchor ? std::string() : text.text(rightAnchor, text.next(rightEnd));
    const std::string leftText =
        leftEnd == leftAnchor ? std::string() : text.text(text.previous(leftEnd), leftAnchor);
    const std::optional<double> left =
        operandValue(leftText, OperandFlags(leftText), stripped, order);
    const std::optional<double> right =
        left ? operandValue(rightText, OperandFlags(rightText), stripped, order) : std::nullopt;
    if (!right) {
        return std::nullopt;
    }
    Operands operands;
    operands.first = leftEnd;
    operands.last = rightEnd;
    operands.left = *left;
    operands.right = *right;
    operands.leftEnclosed = OperandFlags(leftText).enclosed;
    operands.whole = balanced(leftText) && balanced(rightText);
    return operands;
}

// Writes an operation's result over its operator and operands; the node written first, none when
// the operation failed.
std::optional<Node> Evaluation::replaceOperation(Level& level, const Operands& operands,
                                                 std::optional<double> result)
{
    const std::optional<std::string> number = result ? numberToText(*result) : std::nullopt;
    if (!number) {
        return std::nullopt;
    }
    return replace(level, operands.first, operands.last, *number);
}

Node Evaluation::replace(Level& level, Node first, Node last, const std::string& number)
{
    WorkingText& text = level.text;
    const Node before = text.previous(first);
    const Node written = text.replace(first, last, number);
    if (before != level.lo && isSign(text.at(before)) && number.front() == '-') {
        level.unfolded.push_back(written);
    }
    return written;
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
    try {
        std::optional<std::string> result =
            Evaluation(previousAnswer, unit).evaluate(expression, 0);
        return result ? std::move(*result) : std::string(kError);
    } catch (...) {
        // A math failure, a malformed text or memory running out: the user sees one text.
        return std::string(kError);
    }
}

} // namespace vq
