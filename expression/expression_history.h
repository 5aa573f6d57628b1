#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

// The expressions evaluated in one main window, for Up and Down to bring back. Kept in memory
// only, for as long as the window is open.
namespace vq {

class ExpressionHistory
{
public:
    static constexpr std::size_t kMostExpressions = 1000;
    // A thousand of the input line's longest texts would hold a quarter of a gigabyte, so the
    // oldest also go once together they hold more bytes of text (UTF-8) than this.
    static constexpr std::size_t kMostBytes = 8 * 1024 * 1024;

    // An evaluated expression, newest last; an empty one or a repeat of the newest is not kept.
    // Either way the next Up starts again from the newest.
    void remember(std::string_view expression);
    // Up: the expression before the one shown, or none at the oldest. typed is the input line's
    // text, kept when the walk starts from it (the first Up after an evaluation or restart); a
    // newest expression equal to it is passed over.
    std::optional<std::string_view> older(std::string_view typed);
    // Down: the next newer expression; past the newest, the text typed before the first Up (a
    // newest equal to it passed over again); none once that is shown.
    std::optional<std::string_view> newer();
    // The next Up starts again from the newest and the typed text is forgotten; what is kept
    // stays.
    void restart() noexcept;

    std::size_t size() const noexcept { return m_expressions.size(); }

private:
    bool newestIsTyped() const;

    std::deque<std::string> m_expressions;
    std::size_t m_bytes = 0;
    std::size_t m_position = 0; // the expression shown; size() while the typed text is shown
    std::string m_typed;
};

// A recalled expression as a screen reader should say it: whole, for a long one its beginning
// and its length in characters, and "Empty" for nothing.
std::string spokenExpression(std::string_view expression);

} // namespace vq
