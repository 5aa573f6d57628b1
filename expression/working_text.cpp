#include "expression/working_text.h"

#include "app/math_error.h"

#include <algorithm>
#include <numeric>

namespace vq {
namespace {

using Node = WorkingText::Node;

bool mayStandInNumber(char c)
{
    return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-' || c == 'e' || c == 'E';
}

// Nodes of the non-overlapping occurrences of a pattern, node n being text[n - 1].
std::vector<Node> occurrences(std::string_view text, std::string_view pattern)
{
    std::vector<Node> found;
    for (std::size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, at + pattern.size())) {
        found.push_back(static_cast<Node>(at + 1));
    }
    return found;
}

} // namespace

std::int32_t WorkingText::Positions::after(Node node) const
{
    return static_cast<std::int32_t>(std::upper_bound(m_nodes.begin(), m_nodes.end(), node) -
                                     m_nodes.begin());
}

WorkingText::WorkingText(std::string_view text, std::span<const std::string_view> names,
                         bool childrenInPlace)
    : m_tail(static_cast<Node>(text.size()) + 1)
    , m_length(text.size())
    , m_childrenInPlace(childrenInPlace)
{
    const auto nodes = static_cast<std::size_t>(m_tail) + 1;
    m_chars.resize(nodes, '\0');
    m_next.resize(nodes);
    m_previous.resize(nodes);
    std::iota(m_next.begin(), m_next.end(), 1);
    std::iota(m_previous.begin(), m_previous.end(), -1);
    m_next.back() = m_tail;
    m_previous.front() = 0;

    m_mods.m_nodes = occurrences(text, "mod");
    for (const std::string_view name : names) {
        m_names.emplace_back().m_nodes = occurrences(text, name);
    }
    std::vector<std::int32_t> unclosed;
    std::size_t modsBefore = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto node = static_cast<Node>(i + 1);
        m_chars[i + 1] = c;
        while (modsBefore < m_mods.m_nodes.size() && m_mods.m_nodes[modsBefore] < node) {
            ++modsBefore;
        }
        if (c == '(') {
            Group group;
            group.open = node;
            group.junk = m_junk.size() + 1; // the "(" itself is the next junk entry
            group.carets = m_carets.size();
            group.stars = m_stars.size();
            group.slashes = m_slashes.size();
            group.mods = static_cast<std::int32_t>(modsBefore);
            unclosed.push_back(static_cast<std::int32_t>(m_groups.size()));
            m_groups.push_back(group);
            m_opens.m_nodes.push_back(node);
        } else if (c == ')') {
            if (unclosed.empty()) {
                throw MathError(MathFault::InvalidArgument);
            }
            Group& group = m_groups[static_cast<std::size_t>(unclosed.back())];
            unclosed.pop_back();
            group.close = node;
            group.caretsEnd = m_carets.size();
        } else if (c == '^') {
            m_carets.m_nodes.push_back(node);
        } else if (c == '*') {
            m_stars.m_nodes.push_back(node);
        } else if (c == '/') {
            m_slashes.m_nodes.push_back(node);
        }
        if (!mayStandInNumber(c)) {
            m_junk.m_nodes.push_back(node);
        }
    }
    if (!unclosed.empty()) {
        throw MathError(MathFault::InvalidArgument);
    }
    for (Positions* list : {&m_opens, &m_junk, &m_carets, &m_stars, &m_slashes, &m_mods}) {
        list->m_forward.resize(list->m_nodes.size());
        std::iota(list->m_forward.begin(), list->m_forward.end(), 0);
    }
    for (Positions& list : m_names) {
        list.m_forward.resize(list.m_nodes.size());
        std::iota(list.m_forward.begin(), list.m_forward.end(), 0);
    }
}

std::string WorkingText::text(Node from, Node to) const
{
    std::string characters;
    for (Node node = next(from); node != to; node = next(node)) {
        characters += at(node);
    }
    return characters;
}

bool WorkingText::longerThan(Node from, Node to, std::size_t limit) const
{
    std::size_t count = 0;
    for (Node node = next(from); node != to; node = next(node)) {
        if (++count > limit) {
            return true;
        }
    }
    return false;
}

Node WorkingText::replace(Node first, Node last, std::string_view characters)
{
    const Node before = previous(first);
    const Node after = next(last);
    for (Node node = first;;) {
        const Node following = next(node);
        remove(node);
        if (node == last) {
            break;
        }
        node = following;
    }
    Node linked = before;
    Node firstNew = after;
    for (const char c : characters) {
        const Node node = allocate(c);
        m_next[static_cast<std::size_t>(linked)] = node;
        m_previous[static_cast<std::size_t>(node)] = linked;
        if (firstNew == after) {
            firstNew = node;
        }
        linked = node;
    }
    m_next[static_cast<std::size_t>(linked)] = after;
    m_previous[static_cast<std::size_t>(after)] = linked;
    return firstNew;
}

std::int32_t WorkingText::groupOf(Node open) const
{
    const auto& opens = m_opens.m_nodes;
    return static_cast<std::int32_t>(std::lower_bound(opens.begin(), opens.end(), open) -
                                     opens.begin());
}

bool WorkingText::minusBeforeOpenBetween(Node from, Node to)
{
    for (auto it = m_minusBeforeOpen.upper_bound(from);
         it != m_minusBeforeOpen.end() && *it < to;) {
        if (alive(*it)) {
            return true;
        }
        it = m_minusBeforeOpen.erase(it);
    }
    return false;
}

Node WorkingText::allocate(char c)
{
    Node node = 0;
    if (!m_free.empty()) {
        node = m_free.back();
        m_free.pop_back();
    } else {
        node = static_cast<Node>(m_chars.size());
        m_chars.push_back(c);
        m_next.push_back(0);
        m_previous.push_back(0);
    }
    m_chars[static_cast<std::size_t>(node)] = c;
    ++m_length;
    return node;
}

void WorkingText::remove(Node node)
{
    m_next[static_cast<std::size_t>(node)] = kRemoved;
    --m_length;
    if (node > m_tail) {
        m_free.push_back(node); // the text's own nodes stay: the lists name them
    }
}

} // namespace vq
