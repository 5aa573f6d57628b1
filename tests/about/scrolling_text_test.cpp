/*
 * Checks the about window's scroll arithmetic in twips: the label starts at 2055, 240 plus 1815,
 * and each tick lifts it 15.
 */
#include "about/scrolling_text.h"

#include <gtest/gtest.h>

namespace {

// The about window's box and label, in twips.
constexpr vq::ScrollLayout kAboutBox{240, 1815, 1995, 15};

} // namespace

TEST(ScrollingText, StartsBelowTheBoxAndRepeatsEvery254Ticks)
{
    int top = vq::ScrollTopAtLoad(kAboutBox);
    EXPECT_EQ(top, 2055);
    for (int tick = 1; tick <= 3 * 254 + 1; ++tick) {
        SCOPED_TRACE(tick);
        top = vq::ScrollTopAfterTick(kAboutBox, top);
        EXPECT_EQ(top, 2040 - 15 * ((tick - 1) % 254));
    }
}

// -1755 is 240 minus 1995; a top there or beyond restarts at 2040, 253 steps up plus the restart
// making 254 ticks.
TEST(ScrollingText, RestartsOnTheTickThatFindsTheTopAtMinus1755OrLess)
{
    EXPECT_EQ(vq::ScrollTopAfterTick(kAboutBox, -1740), -1755);
    EXPECT_EQ(vq::ScrollTopAfterTick(kAboutBox, -1755), 2040);
    EXPECT_EQ(vq::ScrollTopAfterTick(kAboutBox, -3000), 2040);
}
