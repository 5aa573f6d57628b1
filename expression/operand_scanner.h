#pragma once

#include <cstdint>
#include <string_view>

// Finds the operand on one side of a two-operand operator inside the evaluator's working text,
// from the characters alone: no precedence, no reading of numbers, no failure.
namespace vq {

enum class ScanDirection { Forward, Backward };

struct OperandScan
{
    // Positions count from 1. Forward the operand's last position, backward its first; the anchor
    // itself when the operand is empty.
    std::int32_t farEnd = 0;
    bool percent = false;   // the operand, without its "!", ends with "%"
    bool factorial = false; // the operand, without its "%", ends with "!"
    bool enclosed = false;  // the operand begins with "(" and ends with ")"
};

// Walks from the operator at anchor (not part of the operand) forward for the right operand or
// backward for the left one. A sign belongs to the operand where it cannot be an operator, and an
// exponent ("1E-5", "1E+5", "1E5") stays with its number. The text is shorter than 2^31 characters.
OperandScan ScanOperand(std::string_view text, std::int32_t anchor,
                        ScanDirection direction) noexcept;

// The three flags of an operand's text; farEnd is left 0.
OperandScan OperandFlags(std::string_view operand) noexcept;

namespace scanner {

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isOperandCharacter(char c)
{
    return isDigit(c) || c == '.' || c == '%' || c == '!' || c == '(' || c == ')' || c == ',';
}

inline char upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace scanner

// The walk of ScanOperand over any text that can step from one position to the next or previous
// one, so that a text held other than as one string is scanned by the very same rules. Text gives
// the type Position, next(p), previous(p), inside(p) and at(p), the character at p or '\0' for a
// position outside the text. Returns the far end: the anchor itself when no character is taken.
template <class Text>
typename Text::Position WalkOperand(const Text& text, typename Text::Position anchor,
                                    ScanDirection direction)
{
    using Position = typename Text::Position;
    using scanner::upper;
    const bool forward = direction == ScanDirection::Forward;
    Position p = anchor;
    bool skip = false; // the next character is the other half of an exponent
    while (true) {
        const Position q = forward ? text.next(p) : text.previous(p);
        if (!text.inside(q)) {
            return p;
        }
        if (skip) {
            skip = false;
            p = q;
            continue;
        }
        const char c = upper(text.at(q));
        if (scanner::isOperandCharacter(c)) {
            p = q;
            continue;
        }
        if (c == 'E') {
            if (!forward) {
                p = q;
                continue;
            }
            const char next = upper(text.at(text.next(q)));
            if (next == '+' || next == '-') {
                p = q;
                skip = true;
                continue;
            }
            if (scanner::isDigit(next)) {
                p = q;
                continue;
            }
            return p;
        }
        if (c == '-') {
            if (forward) {
                if (q == text.next(anchor)) {
                    p = q; // the operand's own sign, directly after the operator
                    continue;
                }
                return p;
            }
            const Position beforeQ = text.previous(q);
            const char before = upper(text.at(beforeQ));
            if (!text.inside(beforeQ) || before == '+' || before == '-' || before == '*' ||
                before == '/') {
                return q;
            }
            if (before == '(') {
                return beforeQ; // (-2)^2: the parenthesis belongs to the operand
            }
            if (before == 'E') {
                p = q;
                skip = true;
                continue;
            }
            return p;
        }
        if (c == '+' && !forward && upper(text.at(text.previous(q))) == 'E') {
            p = q;
            skip = true;
            continue;
        }
        return p;
    }
}

} // namespace vq
