#include "expression/operand_scanner.h"

namespace vq {
namespace {

// Positions count from 1, as in OperandScan.
class StringText
{
public:
    using Position = std::int64_t; // wide enough that anchor + 1 never overflows

    explicit StringText(std::string_view text)
        : m_text(text)
    {}

    Position next(Position position) const { return position + 1; }
    Position previous(Position position) const { return position - 1; }
    bool inside(Position position) const
    {
        return position >= 1 && position <= static_cast<Position>(m_text.size());
    }
    char at(Position position) const
    {
        return inside(position) ? m_text[static_cast<std::size_t>(position - 1)] : '\0';
    }

private:
    std::string_view m_text;
};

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
    const StringText walked(text);
    const StringText::Position farEnd = WalkOperand(walked, anchor, direction);
    std::string_view operand;
    if (farEnd != anchor) {
        // Every position between the anchor and the far end was taken, so it lies inside the text.
        const StringText::Position first =
            direction == ScanDirection::Forward ? anchor + 1 : farEnd;
        const StringText::Position last = direction == ScanDirection::Forward ? farEnd : anchor - 1;
        operand = text.substr(static_cast<std::size_t>(first - 1),
                              static_cast<std::size_t>(last - first + 1));
    }
    OperandScan scan = OperandFlags(operand);
    scan.farEnd = static_cast<std::int32_t>(farEnd);
    return scan;
}

OperandScan OperandFlags(std::string_view operand) noexcept
{
    OperandScan scan;
    scan.percent = lastIgnoring(operand, '!') == '%';
    scan.factorial = lastIgnoring(operand, '%') == '!';
    scan.enclosed = operand.size() >= 2 && operand.front() == '(' && operand.back() == ')';
    return scan;
}

} // namespace vq
