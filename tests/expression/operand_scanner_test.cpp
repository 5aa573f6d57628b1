#include "expression/operand_scanner.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string_view>

namespace {

using vq::ScanDirection;
using vq::ScanOperand;

constexpr auto kForward = ScanDirection::Forward;
constexpr auto kBackward = ScanDirection::Backward;

struct Case
{
    std::string_view text;
    std::int32_t anchor;
    ScanDirection direction;
    std::int32_t farEnd;
    bool percent = false;
    bool factorial = false;
    bool enclosed = false;
};

void expectScan(const Case& c)
{
    SCOPED_TRACE(testing::Message() << c.text << " from " << c.anchor
                                    << (c.direction == kForward ? " forward" : " backward"));
    const vq::OperandScan scan = ScanOperand(c.text, c.anchor, c.direction);
    EXPECT_EQ(scan.farEnd, c.farEnd);
    EXPECT_EQ(scan.percent, c.percent);
    EXPECT_EQ(scan.factorial, c.factorial);
    EXPECT_EQ(scan.enclosed, c.enclosed);
}

TEST(ScanOperand, FindsSignsWhereTheyCannotBeOperators)
{
    const Case cases[] = {
        {"5-3*2", 4, kBackward, 3},  // the "-" before is an operator
        {"-3*2", 3, kBackward, 1},   // a sign at the start
        {"2*-3^2", 5, kBackward, 3}, // a sign after an operator
        {"(-2)^2", 5, kBackward, 1, false, false, true},
        {"5x-3*2", 5, kBackward, 4}, // "-" after a letter is an operator
        {"2^-1", 2, kForward, 4},    // a sign directly after the operator
        {"2*3-4", 2, kForward, 3},   // a later "-" ends the operand
        {"2*+3", 2, kForward, 2},    // "+" is never a sign going forward
        {"+3*2", 3, kBackward, 2},   // nor going backward
        {"7mod3", 2, kBackward, 1},
        {"7mod-3", 4, kForward, 6},
    };
    for (const Case& c : cases) {
        expectScan(c);
    }
}

TEST(ScanOperand, KeepsExponentsWithTheirNumbers)
{
    const Case cases[] = {
        {"1E-5*2", 5, kBackward, 1}, // backward the letter is always taken
        {"1E+5+2", 5, kBackward, 1}, // with the sign after it
        {"2*1E+5", 2, kForward, 6},  // forward only with a sign
        {"2*1E5", 2, kForward, 5},   // or a digit after it
        {"2+1e5*3", 2, kForward, 5}, // and stops at the next operator
        {"2*1e", 2, kForward, 3},    // a letter that starts no exponent ends the operand
        {"2*1ex", 2, kForward, 3},   // whatever follows it
        {"2*1e+", 2, kForward, 5},   // the sign is passed over unseen
    };
    for (const Case& c : cases) {
        expectScan(c);
    }
}

TEST(ScanOperand, SetsMarkFlagsInEitherOrder)
{
    const Case cases[] = {
        {"5!%*2", 4, kBackward, 1, true, true},
        {"5%!*2", 4, kBackward, 1, true, true},
        {"5!!%*2", 5, kBackward, 1, true, true},
        {"2*50%", 2, kForward, 5, true},
        {"(2)!^2", 5, kBackward, 1, false, true, false},
        {"5%(2)^2", 6, kBackward, 1},
        {"1,000*2", 6, kBackward, 1}, // "," stays inside the operand
    };
    for (const Case& c : cases) {
        expectScan(c);
    }
}

TEST(ScanOperand, StopsAtTheEdgesOfTheText)
{
    constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();
    const Case cases[] = {
        {"12", 0, kForward, 2}, {"12", 3, kBackward, 1},   {"", 1, kForward, 1},
        {"", 1, kBackward, 1},  {"12", 10, kBackward, 10}, {"12", kLargest, kForward, kLargest},
        {"-", 2, kBackward, 1}, {"1-", 2, kForward, 2},
    };
    for (const Case& c : cases) {
        expectScan(c);
    }
}

} // namespace
