#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vq {

// The evaluator's working text as a chain of characters, so that a reduction rewrites only the
// stretch it computed however long the text is. The characters that reductions look for
// (parentheses, "^", "*", "/", "mod", function names, and everything that cannot stand in a
// number) are listed by position when the text is built. Reductions write only digits, ".", "E"
// and signs, so such a character is never created, only removed: each list is walked past its
// removed entries instead of searching the text again.
class WorkingText
{
public:
    using Node = std::int32_t; // one character of the chain

    // The nodes of one kind of character of the text as built, in text order. An entry counts as
    // long as a caller's test holds for its index; once the test fails it must fail for good (the
    // node was removed, or no longer matters), so that walks can jump past it for good.
    class Positions
    {
    public:
        std::int32_t size() const { return static_cast<std::int32_t>(m_nodes.size()); }
        Node operator[](std::int32_t index) const
        {
            return m_nodes[static_cast<std::size_t>(index)];
        }
        // Index of the first entry after node in text order.
        std::int32_t after(Node node) const;

        // The first index from index on whose entry counts; size() when none.
        template <class Counts> std::int32_t firstFrom(std::int32_t index, Counts counts);
        // The last index up to index whose entry counts; -1 when none.
        template <class Counts> std::int32_t lastUpTo(std::int32_t index, Counts counts);

    private:
        friend class WorkingText;
        std::vector<Node> m_nodes;
        // Per entry 0 while it may count, otherwise how far on (back) an entry that may count
        // lies at the least; shortened as walks pass. Made when first walked.
        std::vector<std::int32_t> m_forward;
        std::vector<std::int32_t> m_backward;
    };

    // A pair of parentheses of the text as built, with where its inside begins in each list.
    struct Group
    {
        Node open = 0;
        Node close = 0;
        std::int32_t junk = 0; // index of the first entry after "(" in junk(), and so on
        std::int32_t carets = 0;
        std::int32_t caretsEnd = 0; // index of the first "^" after ")"
        std::int32_t stars = 0;
        std::int32_t slashes = 0;
        std::int32_t mods = 0;
        bool skippable = false; // holds a plain number and is followed by "^"
    };

    static constexpr std::size_t kMaxNames = 15;

    // text must have balanced parentheses. names are the function names to list (at most
    // kMaxNames), each with its "(". fromAnswer, when given, marks per character of text those
    // of a previous answer inserted as it came.
    WorkingText(std::string_view text, std::span<const std::string_view> names,
                const std::vector<char>* fromAnswer);

    // The ends of the chain: no characters of their own.
    Node head() const { return 0; }
    Node tail() const { return m_tail; }

    char at(Node node) const { return link(node).c; }
    Node next(Node node) const { return link(node).next; }
    Node previous(Node node) const { return link(node).previous; }
    bool alive(Node node) const { return link(node).next != kRemoved; }
    std::size_t length() const { return m_length; }

    // The characters strictly between two nodes of the chain.
    std::string text(Node from, Node to) const;
    bool longerThan(Node from, Node to, std::size_t limit) const;

    // Replaces the nodes first to last (in chain order, both included) by characters; gives the
    // first new node, or the node after last when characters is empty.
    Node replace(Node first, Node last, std::string_view characters);
    void set(Node node, char c) { link(node).c = c; }

    Positions& opens() { return m_opens; } // "(", indexed like the groups
    Positions& junk() { return m_junk; }   // every character that cannot stand in a number
    Positions& carets() { return m_carets; }
    Positions& stars() { return m_stars; }
    Positions& slashes() { return m_slashes; }
    Positions& mods() { return m_mods; } // the "m" of each "mod"
    // The first letter of each occurrence of a name; none when the name does not occur.
    Positions* names(std::size_t index)
    {
        return m_nameLists[index] < 0 ? nullptr
                                      : &m_names[static_cast<std::size_t>(m_nameLists[index])];
    }
    Group& group(std::int32_t index) { return m_groups[static_cast<std::size_t>(index)]; }
    std::int32_t groupOf(Node open) const;

    // Whether a character of an inserted answer is still there between two nodes.
    bool answerBetween(Node from, Node to);

    // A "(" that a folded run of signs left directly after a "-". Preparing an inner text turns
    // such a "-(" into "-1*(" or wraps it, so an inner text holding one is prepared again.
    void markMinusBefore(Node open) { m_minusBeforeOpen.insert(open); }
    bool minusBeforeOpenBetween(Node from, Node to);

private:
    static constexpr Node kRemoved = -1;

    struct Link
    {
        Node next = 0; // kRemoved once the node is removed
        Node previous = 0;
        char c = '\0';
    };

    Link& link(Node node) { return m_chain[static_cast<std::size_t>(node)]; }
    const Link& link(Node node) const { return m_chain[static_cast<std::size_t>(node)]; }
    Node allocate(char c);
    void remove(Node node);

    std::vector<Link> m_chain; // the text's own nodes in text order, then written ones
    std::vector<Node> m_free;  // removed nodes of written numbers, for reuse
    Node m_tail = 0;
    std::size_t m_length = 0;
    Positions m_opens;
    Positions m_junk;
    Positions m_carets;
    Positions m_stars;
    Positions m_slashes;
    Positions m_mods;
    Positions m_answer;
    std::vector<Positions> m_names; // only for the names that occur: most texts hold none
    std::array<std::int8_t, kMaxNames> m_nameLists{}; // per name its index in m_names, or -1
    std::vector<Group> m_groups;
    std::set<Node> m_minusBeforeOpen;
};

template <class Counts>
std::int32_t WorkingText::Positions::firstFrom(std::int32_t index, Counts counts)
{
    const std::int32_t end = size();
    if (m_forward.size() != m_nodes.size()) {
        m_forward.resize(m_nodes.size());
    }
    while (true) {
        std::int32_t found = index;
        while (found < end && m_forward[static_cast<std::size_t>(found)] != 0) {
            found += m_forward[static_cast<std::size_t>(found)];
        }
        while (index < found) {
            const std::int32_t following = index + m_forward[static_cast<std::size_t>(index)];
            m_forward[static_cast<std::size_t>(index)] = found - index;
            index = following;
        }
        if (found == end || counts(found)) {
            return found;
        }
        m_forward[static_cast<std::size_t>(found)] = 1;
        index = found + 1;
    }
}

template <class Counts>
std::int32_t WorkingText::Positions::lastUpTo(std::int32_t index, Counts counts)
{
    if (m_backward.size() != m_nodes.size()) {
        m_backward.resize(m_nodes.size());
    }
    while (true) {
        std::int32_t found = index;
        while (found >= 0 && m_backward[static_cast<std::size_t>(found)] != 0) {
            found -= m_backward[static_cast<std::size_t>(found)];
        }
        while (index > found) {
            const std::int32_t preceding = index - m_backward[static_cast<std::size_t>(index)];
            m_backward[static_cast<std::size_t>(index)] = index - found;
            index = preceding;
        }
        if (found < 0 || counts(found)) {
            return found;
        }
        m_backward[static_cast<std::size_t>(found)] = 1;
        index = found - 1;
    }
}

} // namespace vq
