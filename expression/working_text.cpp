/*
 * Builds the chain and its position lists in one pass over the text, then edits the chain in
 * place. Character i becomes node i+1, between head 0 and tail size+1. Each character is sorted
 * into the lists by one table look-up, "mod" and the names are matched by their first byte, and
 * each parenthesis pair is kept as a Group. replace unlinks a stretch and links in new nodes,
 * while remove only marks a node dead, so the list queries test liveness instead of rebuilding
 * anything. Written nodes are numbered after the tail, so node order follows text order only for
 * the text's own nodes.
 */
#include "expression/working_text.h"

#include "app/math_error.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace vq {
namespace {

using Node = WorkingText::Node;

// Number covers every character a written number may hold, signs and exponent letters included.
enum CharacterClass : unsigned char { Number, Open, Close, Caret, Star, Slash, Junk };

// What each character is to the lists: one table look-up per character.
constexpr std::array<CharacterClass, 256> kClasses = [] {
    std::array<CharacterClass, 256> classes{};
    classes.fill(Junk); // cannot stand in a number
    // 'e' and 'E' count as Number, so they enter no list, even where they are letters of a name.
    for (const char c : std::string_view("0123456789.+-eE")) {
        classes[static_cast<unsigned char>(c)] = Number;
    }
    classes['('] = Open;
    classes[')'] = Close;
    classes['^'] = Caret;
    classes['*'] = Star;
    classes['/'] = Slash;
    return classes;
}();

CharacterClass classOf(char c)
{
    // The cast keeps bytes above 127 at indices 128 to 255 where char is signed.
    return kClasses[static_cast<unsigned char>(c)];
}

} // namespace

std::int32_t WorkingText::Positions::after(Node node) const
{
    // Binary search on the sorted entries: for entries {3, 7, 9}, after(7) is 2 and after(2) is 0.
    return static_cast<std::int32_t>(std::upper_bound(m_nodes.begin(), m_nodes.end(), node) -
                                     m_nodes.begin());
}

WorkingText::WorkingText(std::string_view text, std::span<const std::string_view> names,
                         const std::vector<char>* fromAnswer)
    : m_tail(static_cast<Node>(text.size()) + 1)
    , m_length(text.size())
{
    // Room for the numbers written, so that the first of them does not move the whole chain.
    m_chain.reserve(static_cast<std::size_t>(m_tail) + text.size() / 4 + 64);
    // Slots 0 to m_tail hold the head, one node per character, and the tail; for an empty text,
    // head 0 links straight to tail 1 and back.
    m_chain.resize(static_cast<std::size_t>(m_tail) + 1);
    link(head()).next = 1;
    // The tail's next is itself, not kRemoved, so the tail stays alive.
    link(m_tail) = {m_tail, m_tail - 1, '\0'};
    m_junk.m_nodes.reserve(text.size()); // the only list that often holds most of the text
    if (fromAnswer != nullptr) {
        for (std::size_t i = 0; i < text.size(); ++i) {
            // fromAnswer must hold at least text.size() entries; marked nodes are pushed in rising
            // order, which keeps the list sorted for after().
            if ((*fromAnswer)[i] != 0) {
                m_answer.m_nodes.push_back(static_cast<Node>(i + 1));
            }
        }
    }

    // "mod" and the names, each found where it stands and not inside an occurrence of itself;
    // only the patterns that begin with a character are tried there.
    if (names.size() > kMaxNames) {
        throw std::length_error("WorkingText: too many names");
    }
    constexpr std::size_t kMaxPatterns = kMaxNames + 1;
    // Name k is pattern k+1, which is why listOf reads m_nameLists at k-1.
    std::array<std::string_view, kMaxPatterns> patterns{"mod"};
    const std::size_t patternCount = names.size() + 1;
    std::copy(names.begin(), names.end(), patterns.begin() + 1);
    m_nameLists.fill(-1);
    // The list of pattern k, made when the pattern is first found.
    const auto listOf = [&](std::size_t k) -> Positions& {
        if (k == 0) {
            return m_mods;
        }
        std::int8_t& index = m_nameLists[k - 1];
        if (index < 0) {
            m_names.reserve(names.size()); // once: no list moves while lists are filled
            index = static_cast<std::int8_t>(m_names.size());
            m_names.emplace_back();
        }
        return m_names[static_cast<std::size_t>(index)];
    };
    std::array<std::uint8_t, kMaxPatterns> byFirst{}; // pattern indices sorted by first letter
    std::iota(byFirst.begin(), byFirst.begin() + patternCount, 0);
    // The sort is stable, so patterns sharing a first byte keep their order; each pattern must be
    // non-empty, since its first character is read.
    std::stable_sort(byFirst.begin(), byFirst.begin() + patternCount,
                     [&](std::size_t a, std::size_t b) {
                         return static_cast<unsigned char>(patterns[a].front()) <
                                static_cast<unsigned char>(patterns[b].front());
                     });
    std::array<std::uint8_t, 256> firstFrom{};
    std::array<std::uint8_t, 256> firstTo{};
    for (std::size_t j = 0; j < patternCount; ++j) {
        const auto first = static_cast<unsigned char>(patterns[byFirst[j]].front());
        // An end of 0 marks a byte not yet seen, as every stored end is at least 1. With "mod",
        // "max(", "sin(" the 'm' range is 0 to 2 and the 's' range 2 to 3.
        if (firstTo[first] == 0) {
            firstFrom[first] = static_cast<std::uint8_t>(j);
        }
        firstTo[first] = static_cast<std::uint8_t>(j + 1);
    }
    // Holds, per pattern, the first index where a new occurrence may begin, so one pattern's
    // occurrences never overlap: "aa" in "aaa" is found at 0 only.
    std::array<std::size_t, kMaxPatterns> freeFrom{};

    std::vector<std::int32_t> unclosed;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const auto node = static_cast<Node>(i + 1);
        // The last character's next is size+1, the tail.
        link(node) = {node + 1, node - 1, c};
        const auto byte = static_cast<unsigned char>(c);
        for (std::size_t j = firstFrom[byte]; j < firstTo[byte]; ++j) {
            const std::size_t k = byFirst[j];
            // compare shortens the stretch at the end of text, so a pattern that runs past the end
            // does not match.
            if (i >= freeFrom[k] && text.compare(i, patterns[k].size(), patterns[k]) == 0) {
                listOf(k).m_nodes.push_back(node);
                freeFrom[k] = i + patterns[k].size();
            }
        }
        switch (classOf(c)) {
        case Number:
            continue;
        case Open: {
            Group group;
            group.open = node;
            group.junk = m_junk.size() + 1; // the "(" itself is the next junk entry
            // Each count is the index the list's next entry will take, that is, its first entry
            // inside the group.
            group.carets = m_carets.size();
            group.stars = m_stars.size();
            group.slashes = m_slashes.size();
            group.mods = m_mods.size();
            // Groups are pushed in the order of their "(", so a group's index equals its entry's
            // index in opens.
            unclosed.push_back(static_cast<std::int32_t>(m_groups.size()));
            m_groups.push_back(group);
            m_opens.m_nodes.push_back(node);
            break;
        }
        case Close: {
            if (unclosed.empty()) {
                throw MathError(MathFault::InvalidArgument);
            }
            Group& group = m_groups[static_cast<std::size_t>(unclosed.back())];
            unclosed.pop_back();
            group.close = node;
            group.caretsEnd = m_carets.size();
            break;
        }
        case Caret:
            m_carets.m_nodes.push_back(node);
            break;
        case Star:
            m_stars.m_nodes.push_back(node);
            break;
        case Slash:
            m_slashes.m_nodes.push_back(node);
            break;
        case Junk:
            break;
        }
        // Parentheses and operators reach here too, so junk holds them as well as letters.
        m_junk.m_nodes.push_back(node);
    }
    if (!unclosed.empty()) {
        throw MathError(MathFault::InvalidArgument);
    }
}

std::string WorkingText::text(Node from, Node to) const
{
    std::string characters;
    // to must follow from in the chain: the walk stops only on reaching it.
    for (Node node = next(from); node != to; node = next(node)) {
        characters += at(node);
    }
    return characters;
}

bool WorkingText::longerThan(Node from, Node to, std::size_t limit) const
{
    std::size_t count = 0;
    for (Node node = next(from); node != to; node = next(node)) {
        // Stops after limit+1 characters, so the cost stays bounded however far apart the nodes
        // are.
        if (++count > limit) {
            return true;
        }
    }
    return false;
}

Node WorkingText::replace(Node first, Node last, std::string_view characters)
{
    // Read before any removal, since remove overwrites next.
    const Node before = previous(first);
    const Node after = next(last);
    for (Node node = first;;) {
        // Taken before remove for the same reason; the loop ends only at last, so last must follow
        // first.
        const Node following = next(node);
        remove(node);
        if (node == last) {
            break;
        }
        node = following;
    }
    Node linked = before;
    for (const char c : characters) {
        const Node node = allocate(c);
        link(linked).next = node;
        link(node).previous = linked;
        linked = node;
    }
    link(linked).next = after;
    link(after).previous = linked;
    return next(before);
}

std::int32_t WorkingText::groupOf(Node open) const
{
    const auto& opens = m_opens.m_nodes;
    // When open is a "(" of the text, this is an exact match and gives its group index.
    return static_cast<std::int32_t>(std::lower_bound(opens.begin(), opens.end(), open) -
                                     opens.begin());
}

bool WorkingText::answerBetween(Node from, Node to)
{
    if (m_answer.size() == 0) {
        return false;
    }
    // Finds the first live answer node after from, then compares node numbers against to.
    const std::int32_t found = m_answer.firstFrom(
        m_answer.after(from), [this](std::int32_t i) { return alive(m_answer[i]); });
    return found < m_answer.size() && m_answer[found] < to;
}

bool WorkingText::minusBeforeOpenBetween(Node from, Node to)
{
    // Each dead entry met is erased, so later calls no longer pass over it; erase yields the
    // following iterator.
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
        // Growing m_chain can move it, so a Link reference taken before allocate must not be used
        // after it.
        node = static_cast<Node>(m_chain.size());
        m_chain.emplace_back();
    }
    // Only the character is set; the caller links next and previous.
    link(node).c = c;
    ++m_length;
    return node;
}

void WorkingText::remove(Node node)
{
    link(node).next = kRemoved;
    --m_length;
    // Nodes up to m_tail are the head, the text's own characters and the tail; only nodes after
    // them are reused.
    if (node > m_tail) {
        m_free.push_back(node); // the text's own nodes stay: the lists name them
    }
}

} // namespace vq
