#include "expression/expression_history.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

namespace vq {
namespace {

// One step on the input line and what it reads afterwards. "=" evaluates the line, which keeps
// its text; "^" is Up, "v" Down, "C" Clear; any other text is typed over the line.
struct Step
{
    std::string_view action, line;
};

void walk(std::initializer_list<Step> steps)
{
    ExpressionHistory history;
    std::string line;
    int number = 0;
    for (const auto& [action, expected] : steps) {
        SCOPED_TRACE(::testing::Message() << "step " << ++number << " " << action);
        if (action == "=") {
            history.remember(line);
        } else if (action == "^" || action == "v") {
            const auto recalled = action == "^" ? history.older(line) : history.newer();
            if (recalled) {
                line = *recalled;
            }
        } else if (action == "C") {
            line.clear();
            history.restart();
        } else {
            line = action;
        }
        EXPECT_EQ(line, expected);
    }
}

TEST(ExpressionHistory, UpAndDownWalkTheSessionAndBringBackTheTypedText)
{
    walk({{"1+1", "1+1"},
          {"=", "1+1"},
          {"2*3", "2*3"},
          {"=", "2*3"},
          {"7-", "7-"},
          {"^", "2*3"},
          {"^", "1+1"},
          {"^", "1+1"}, // nothing older
          {"v", "2*3"},
          {"v", "7-"},
          {"v", "7-"}}); // nothing newer
}

TEST(ExpressionHistory, RepeatsOfTheNewestAndEmptyTextAreNotKept)
{
    walk({{"5", "5"},
          {"=", "5"},
          {"=", "5"},
          {"", ""},
          {"=", ""},
          {"6", "6"},
          {"=", "6"},
          {"5", "5"},
          {"=", "5"}, // a repeat of an older one is kept
          {"", ""},
          {"^", "5"},
          {"^", "6"},
          {"^", "5"},
          {"^", "5"},
          {"v", "6"},
          {"v", "5"},
          {"v", ""}});
}

// After "=" the line still holds the newest: the first Up goes past it, as Down does back.
TEST(ExpressionHistory, TheNewestEqualToTheLineIsPassedOver)
{
    walk({{"1", "1"},
          {"=", "1"},
          {"^", "1"},
          {"2", "2"},
          {"=", "2"},
          {"^", "1"},
          {"^", "1"},
          {"v", "2"},
          {"v", "2"}});
}

TEST(ExpressionHistory, EditingKeepsThePlaceAndClearStartsAgainFromTheNewest)
{
    walk({{"a", "a"},
          {"=", "a"},
          {"b", "b"},
          {"=", "b"},
          {"c", "c"},
          {"=", "c"},
          {"x", "x"},
          {"^", "c"},
          {"^", "b"},
          {"bb", "bb"}, // edited where it stands
          {"^", "a"},
          {"v", "b"},
          {"C", ""},
          {"^", "c"},
          {"v", ""},
          {"b+", "b+"},
          {"=", "b+"},
          {"^", "c"},
          {"v", "b+"}});
}

TEST(ExpressionHistory, KeepsTheNewestThousandAndBoundsTheText)
{
    ExpressionHistory history;
    for (int i = 0; i <= 1000; ++i) {
        history.remember(std::to_string(i));
    }
    EXPECT_EQ(history.size(), ExpressionHistory::kMostExpressions);
    std::string oldest;
    while (const auto recalled = history.older("")) {
        oldest = *recalled;
    }
    EXPECT_EQ(oldest, "1");

    const std::size_t quarter = ExpressionHistory::kMostBytes / 4;
    for (const char c : {'a', 'b', 'c', 'd', 'e'}) {
        history.remember(std::string(quarter, c));
    }
    EXPECT_EQ(history.size(),
              4U); // the numbers went for the fourth quarter, the first for the fifth
    EXPECT_EQ(history.older("")->front(), 'e');
    history.remember(std::string(ExpressionHistory::kMostBytes + 1, 'f'));
    EXPECT_EQ(history.size(), 1U); // the newest stays whatever its length
}

TEST(ExpressionHistory, SpokenWholeUnlessLong)
{
    EXPECT_EQ(spokenExpression(""), "Empty");
    const std::string longest(160, '1');
    EXPECT_EQ(spokenExpression(longest), longest);
    EXPECT_EQ(spokenExpression(longest + "+2"), std::string(100, '1') + "..., 162 characters");
    std::string times; // two bytes each, never cut in half
    for (int i = 0; i < 200; ++i) {
        times += "\u00d7";
    }
    EXPECT_EQ(spokenExpression(times), times.substr(0, 200) + "..., 200 characters");
}

} // namespace
} // namespace vq
