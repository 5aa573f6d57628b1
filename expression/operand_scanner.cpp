#include "expression/operand_scanner.h"

namespace vq {
namespace {

using Position = std::int64_t; // wide enough that anchor + 1 never overflows

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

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

// The last character that is not one of the ignored marks.
char lastIgnoring(std::string_view operand, char ignored)
{
    const std::size_t at = operand.find_last_not_of(ignored);
    return at == std::string_view::npos ? '\0' : operand[at];
}

} // namespace

OperandScan ScanOperand(std::string_view text, std::int32_t anchor,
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

} // namespace vq
