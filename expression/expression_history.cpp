#include "expression/expression_history.h"

#include <algorithm>

namespace vq {

void ExpressionHistory::remember(std::string_view expression)
{
    restart();
    if (expression.empty() || (!m_expressions.empty() && m_expressions.back() == expression)) {
        return;
    }
    m_expressions.emplace_back(expression);
    m_bytes += expression.size();
    // The newest is kept whatever its length.
    while (m_expressions.size() > 1 &&
           (m_expressions.size() > kMostExpressions || m_bytes > kMostBytes)) {
        m_bytes -= m_expressions.front().size();
        m_expressions.pop_front();
    }
    m_position = m_expressions.size();
}

// "=" leaves the expression in the line, so the newest is usually what the line already holds;
// it is passed over both ways, or the first Up would seem to do nothing.
bool ExpressionHistory::newestIsTyped() const
{
    return !m_expressions.empty() && m_expressions.back() == m_typed;
}

std::optional<std::string_view> ExpressionHistory::older(std::string_view typed)
{
    if (m_position == m_expressions.size()) {
        m_typed = typed;
        const std::size_t passed = newestIsTyped() ? 1 : 0;
        if (m_position <= passed) {
            return std::nullopt;
        }
        m_position -= passed;
    } else if (m_position == 0) {
        return std::nullopt;
    }
    --m_position;
    return m_expressions[m_position];
}

std::optional<std::string_view> ExpressionHistory::newer()
{
    if (m_position == m_expressions.size()) {
        return std::nullopt;
    }
    ++m_position;
    if (m_position + 1 == m_expressions.size() && newestIsTyped()) {
        ++m_position;
    }
    if (m_position == m_expressions.size()) {
        return m_typed;
    }
    return m_expressions[m_position];
}

void ExpressionHistory::restart() noexcept
{
    m_position = m_expressions.size();
    m_typed.clear();
}

std::string spokenExpression(std::string_view expression)
{
    constexpr std::size_t kSpokenWhole = 160;
    constexpr std::size_t kSpokenBeginning = 100;
    const auto starts = [](char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; };
    const auto characters =
        static_cast<std::size_t>(std::count_if(expression.begin(), expression.end(), starts));
    if (characters == 0) {
        return "Empty"; // the typed text brought back may be nothing, which would say nothing
    }
    if (characters <= kSpokenWhole) {
        return std::string(expression);
    }
    std::size_t end = 0; // the first byte of the character after the beginning
    for (std::size_t counted = 0; end < expression.size(); ++end) {
        if (starts(expression[end]) && counted++ == kSpokenBeginning) {
            break;
        }
    }
    std::string spoken(expression.substr(0, end));
    spoken += "..., " + std::to_string(characters) + " characters";
    return spoken;
}

} // namespace vq
