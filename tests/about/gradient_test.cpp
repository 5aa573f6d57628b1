#include "about/gradient.h"

#include <cstddef>
#include <cstdint>
#include <gtest/gtest.h>

using vq::Gradient::ColourParts;
using vq::Gradient::LineColours;
using vq::Gradient::PixelRowColours;
using vq::Gradient::SplitColour;

namespace {

constexpr std::int32_t kBlack = 0;
constexpr std::int32_t kPureBlue = 16711680;
constexpr std::int32_t kWhite = 16777215;

std::int32_t grey(int level)
{
    return level + level * 256 + level * 65536;
}

} // namespace

TEST(Gradient, SplitColourIgnoresTheHighByteAndTakesNegativeColoursBytewise)
{
    struct Case
    {
        std::int32_t colour;
        ColourParts parts;
    };
    const Case cases[] = {{kPureBlue, {0, 0, 255}},
                          {0x123456, {0x56, 0x34, 0x12}},
                          {0x7F00FF80, {0x80, 0xFF, 0x00}},
                          {-1, {255, 255, 255}},
                          {-16777216, {0, 0, 0}}};
    for (const auto& [colour, parts] : cases) {
        SCOPED_TRACE(colour);
        EXPECT_EQ(SplitColour(colour), parts);
    }
}

TEST(Gradient, AboutWindowBlendsBlackToPureBlueOverEveryTwipAndItsEnd)
{
    const auto lines = LineColours(kBlack, kPureBlue, 3420);
    ASSERT_EQ(lines.size(), 3421u);
    EXPECT_EQ(lines.front(), (ColourParts{0, 0, 0}));
    EXPECT_EQ(lines.back(), (ColourParts{0, 0, 255}));
    EXPECT_EQ(lines[114], (ColourParts{0, 0, 8})) << "8.5 rounds to even";
    EXPECT_EQ(lines[342], (ColourParts{0, 0, 26})) << "26.5 rounds to even";
    for (std::size_t i = 1; i < lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].red, 0);
        EXPECT_EQ(lines[i].green, 0);
        EXPECT_GE(lines[i].blue, lines[i - 1].blue);
    }
}

// At these lines the exact part ends in one half: red and green step in double precision and
// land just beside it, blue steps in single precision and lands on it or across it.
TEST(Gradient, BlueStepsInSinglePrecisionRedAndGreenInDouble)
{
    struct Case
    {
        int endLevel;
        std::size_t line;
        ColourParts expected;
    };
    const Case cases[] = {{14, 75, {11, 11, 10}}, {30, 95, {28, 28, 29}}, {59, 50, {30, 30, 29}}};
    for (const auto& [endLevel, line, expected] : cases) {
        SCOPED_TRACE(endLevel);
        const auto lines = LineColours(kBlack, grey(endLevel), 100);
        ASSERT_EQ(lines.size(), 101u);
        EXPECT_EQ(lines[line], expected);
    }
}

TEST(Gradient, WhiteToBlackFallsInAllThreeParts)
{
    const auto lines = LineColours(kWhite, kBlack, 3420);
    ASSERT_EQ(lines.size(), 3421u);
    EXPECT_EQ(lines.front(), (ColourParts{255, 255, 255}));
    EXPECT_EQ(lines[114], (ColourParts{246, 246, 246})) << "246.5 rounds to even";
    EXPECT_EQ(lines[1710], (ColourParts{128, 128, 128}));
    EXPECT_EQ(lines.back(), (ColourParts{0, 0, 0}));
}

TEST(Gradient, EqualColoursGiveAPlainFill)
{
    const std::int32_t teal = 0x808000;
    const auto lines = LineColours(teal, teal, 255);
    ASSERT_EQ(lines.size(), 256u);
    for (const ColourParts& line : lines) {
        EXPECT_EQ(line, (ColourParts{0, 128, 128}));
    }
}

TEST(Gradient, NoExtentDrawsNothingAndAFractionalOneStopsAtItsWholePart)
{
    EXPECT_TRUE(LineColours(kBlack, kWhite, 0).empty());
    EXPECT_TRUE(LineColours(kBlack, kWhite, -15).empty());
    const auto lines = LineColours(kBlack, kPureBlue, 2.5);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], (ColourParts{0, 0, 204}));
}

// 15 twips to a pixel: a row of pixels shows the last of its fifteen lines, and at a device pixel
// ratio of 2 each half of it shows the last of its own lines, so the odd rows repeat the rows of
// the plain display.
TEST(Gradient, PixelRowsShowTheirLastLineAtEveryDevicePixelRatio)
{
    const auto lines = LineColours(kBlack, kPureBlue, 3420);
    const auto rows = PixelRowColours(lines, 15, 1);
    ASSERT_EQ(rows.size(), 229u); // the line at 3420 lies on the row just below 228 rows
    EXPECT_EQ(rows[0], lines[14]);
    EXPECT_EQ(rows[227], lines[3419]);
    EXPECT_EQ(rows[228], lines[3420]);

    const auto sharp = PixelRowColours(lines, 15, 2);
    ASSERT_EQ(sharp.size(), 457u);
    EXPECT_EQ(sharp[0], lines[7]);
    for (std::size_t row = 0; row < 228; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(sharp[2 * row + 1], rows[row]);
    }

    EXPECT_EQ(PixelRowColours(lines, 15, 1.5)[1], lines[19]);
    EXPECT_TRUE(PixelRowColours({}, 15, 1).empty());
}

TEST(Gradient, RowsBetweenLinesKeepWhatWasThere)
{
    const auto rows = PixelRowColours(LineColours(kBlack, kWhite, 2), 1, 2);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_TRUE(rows[0] && rows[2] && rows[4]);
    EXPECT_FALSE(rows[1] || rows[3]);
}
