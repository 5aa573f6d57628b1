/*
 * Checks the drawing and press logic of a square command button: where its caption box sits, what
 * colour the caption takes, which pixel rectangles draw the focus outline, shadow and bevel, how
 * caption text is aligned and wrapped, and how mouse and focus events change the button's State
 * and decide whether a release runs it. Drawing output is compared as the set of pixels each
 * colour covers, so the tests do not depend on how the drawing code splits its rectangles.
 */
#include "keypad/cmd_button_geometry.h"

#include <gtest/gtest.h>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vq {
namespace {

// Every button here is 48 by 48, so its last row and column are 47.
constexpr int kSide = 48;

// Sets only the fields the geometry and press functions read. The foreground is white so the
// colour test can tell the record's own colour from the disabled grey.
CmdButtonInfo record(std::int16_t state, bool focus = false, std::int16_t bevel = 0)
{
    CmdButtonInfo r;
    r.State = state;
    r.HasFocus = focus;
    r.BevelWidth = bevel;
    r.Font.ForeColor = kCmdColourWhite;
    return r;
}

// The pixels the rectangles of one colour cover.
std::set<std::pair<int, int>> pixels(const std::vector<PixelRect>& rects, std::int32_t colour)
{
    std::set<std::pair<int, int>> covered;
    for (const PixelRect& rect : rects) {
        // The colour test sits in the loop condition, so a rectangle of another colour adds no
        // pixels; the set counts a pixel covered by overlapping rectangles once.
        for (int x = rect.x; x < rect.x + rect.width && rect.colour == colour; ++x) {
            for (int y = rect.y; y < rect.y + rect.height; ++y) {
                covered.insert({x, y});
            }
        }
    }
    return covered;
}

TEST(CmdButtons, CaptionRectangleMovesRightAndDownWhenPressed)
{
    using CmdButtons::CaptionRectangle;
    // The four numbers are left, top, right and bottom, as the centring test below bears out.
    // Pressing moves the box 2 right and 1 down, {3,1,45,45} to {5,2,47,46}; disabled is placed
    // like up; a bevel of 2 adds 2 to left and top and takes 2 from right and bottom, giving
    // {5,3,43,43}.
    EXPECT_EQ(CaptionRectangle(record(kCmdButtonUp), kSide, kSide), (CaptionRect{3, 1, 45, 45}));
    EXPECT_EQ(CaptionRectangle(record(kCmdButtonDisabled), kSide, kSide),
              (CaptionRect{3, 1, 45, 45}));
    EXPECT_EQ(CaptionRectangle(record(kCmdButtonDown), kSide, kSide), (CaptionRect{5, 2, 47, 46}));
    EXPECT_EQ(CaptionRectangle(record(kCmdButtonUp, false, 2), kSide, kSide),
              (CaptionRect{5, 3, 43, 43}));
}

TEST(CmdButtons, CaptionIsGreyOnlyWhileDisabled)
{
    // Only the disabled state replaces the foreground; a pressed button keeps the record's white.
    EXPECT_EQ(CmdButtons::CaptionColour(record(kCmdButtonDisabled)), 0x808080);
    EXPECT_EQ(CmdButtons::CaptionColour(record(kCmdButtonDown)), kCmdColourWhite);
}

TEST(CmdButtons, FocusDrawsOutlineAndDotsTwoPixelsInside)
{
    const auto black =
        pixels(CmdButtons::Decoration(record(kCmdButtonUp, true), kSide, kSide), kCmdColourBlack);
    // The outline is one black pixel wide on rows and columns 0 and 47.
    for (int i = 0; i < kSide; ++i) {
        EXPECT_TRUE(black.contains({i, 0}) && black.contains({i, 47})) << i;
        EXPECT_TRUE(black.contains({0, i}) && black.contains({47, i})) << i;
    }
    // Dots on every other pixel from 3 to 45, on the lines 2 pixels inside each edge.
    for (int i = 1; i < kSide - 1; ++i) {
        // Dots fall on the odd positions 3, 5, ... 45, so 4 and 44 stay clear.
        const bool dot = i >= 3 && i <= 45 && i % 2 == 1;
        SCOPED_TRACE(i);
        EXPECT_EQ(black.contains({i, 2}), dot);
        EXPECT_EQ(black.contains({2, i}), dot);
        // On the bottom and right dotted lines, position 2 is black as well, though it is not on
        // the top and left lines.
        EXPECT_EQ(black.contains({i, 45}), dot || i == 2);
        EXPECT_EQ(black.contains({45, i}), dot || i == 2);
        if (i > 2 && i < 45) {
            // Rows 1 and 3 stay clear between 3 and 44, so the dots form a line of their own and
            // not a filled band.
            EXPECT_FALSE(black.contains({i, 1}) || black.contains({i, 3}));
        }
    }
}

TEST(CmdButtons, WithoutFocusOnlyTheShadowIsDrawn)
{
    const auto rects = CmdButtons::Decoration(record(kCmdButtonUp), kSide, kSide);
    const auto black = pixels(rects, kCmdColourBlack);
    // 2 * 48 - 1 = 95: the 48-pixel right column plus the 48-pixel bottom row, counting their
    // shared corner (47,47) once.
    EXPECT_EQ(black.size(), 2U * kSide - 1);
    EXPECT_TRUE(black.contains({0, 47}) && black.contains({47, 0}) && black.contains({47, 47}));
}

TEST(CmdButtons, BevelRingsLightTopLeftDarkBottomRightAndNoneWhenDown)
{
    const auto up = CmdButtons::Decoration(record(kCmdButtonUp, false, 2), kSide, kSide);
    const auto white = pixels(up, kCmdColourWhite);
    const auto dark = pixels(up, kCmdColourBevelDark);
    // With a bevel of 2, the light ring covers (1,1) and (2,2) but not (3,3), and it stops at
    // (45,1), where (46,1) is already dark; the dark ring reaches (45,45) but not (44,44).
    EXPECT_TRUE(white.contains({1, 1}) && white.contains({2, 2}) && white.contains({45, 1}));
    EXPECT_TRUE(dark.contains({46, 1}) && dark.contains({45, 45}) && dark.contains({1, 46}));
    EXPECT_FALSE(white.contains({3, 3}) || dark.contains({44, 44}));
    // A pressed button draws no white bevel.
    EXPECT_TRUE(pixels(CmdButtons::Decoration(record(kCmdButtonDown, false, 2), kSide, kSide),
                       kCmdColourWhite)
                    .empty());
}

// Six pixels a character, twelve a line.
double sixEach(std::string_view text)
{
    // Fixed-pitch measure for the layout tests: "Sin" measures 18. The tests pass 12 as the line
    // height.
    return 6.0 * static_cast<double>(text.size());
}

// Reduces laid-out lines to their texts, so the wrap cases compare only where the lines break.
std::vector<std::string> lineTexts(const std::vector<CaptionLine>& lines)
{
    std::vector<std::string> texts;
    for (const CaptionLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

TEST(CmdButtons, CaptionCentresOnTheRectangle)
{
    const auto up =
        CmdButtons::LayoutCaption({3, 1, 45, 45}, "Sin", "center", "center", false, sixEach, 12);
    ASSERT_EQ(up.size(), 1U);
    // "Sin" is 18 wide and 12 high; the box's centre is ((3+45)/2, (1+45)/2) = (24,23), so x is 24
    // - 9 = 15 and y is 23 - 6 = 17.
    EXPECT_DOUBLE_EQ(up[0].x + 9, 24); // the text's middle
    EXPECT_DOUBLE_EQ(up[0].y + 6, 23);
    const auto down =
        CmdButtons::LayoutCaption({5, 2, 47, 46}, "Sin", "center", "center", false, sixEach, 12);
    // The text follows the pressed box's shift of 2 right and 1 down.
    EXPECT_DOUBLE_EQ(down[0].x - up[0].x, 2);
    EXPECT_DOUBLE_EQ(down[0].y - up[0].y, 1);
}

TEST(CmdButtons, AlignmentKeywordsIgnoreCase)
{
    struct Case
    {
        std::string_view hAlign, vAlign;
        double x, y;
    };
    // In {10,20,100,100} with "abc" 18 wide: left/top gives (10,20); right gives x = 100 - 18 = 82
    // and bottom gives y = 100 - 12 = 88; any other or empty keyword centres, 55 - 9 = 46 and 60 -
    // 6 = 54. "LEFT" and "Top" show that case is ignored.
    const Case cases[] = {{"LEFT", "Top", 10, 20},
                          {"right", "BOTTOM", 82, 88},
                          {"middle", "anything", 46, 54},
                          {"", "", 46, 54}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.hAlign) + "/" + std::string(c.vAlign));
        const auto lines = CmdButtons::LayoutCaption({10, 20, 100, 100}, "abc", c.hAlign, c.vAlign,
                                                     false, sixEach, 12);
        EXPECT_DOUBLE_EQ(lines[0].x, c.x);
        EXPECT_DOUBLE_EQ(lines[0].y, c.y);
    }
}

TEST(CmdButtons, WordWrapBreaksAtBlanksAndTildes)
{
    struct Case
    {
        std::string_view caption;
        int width;
        bool wrap;
        std::vector<std::string> lines;
    };
    // A tilde breaks only when wrap is on. A blank breaks only where the text must, and a line
    // fits only if it is narrower than the box: "one two" is 42 wide and does not fit in 42, and
    // "abcdefghij" in 25 breaks every 4 characters (24 fits, 30 does not). A character wider than
    // the box goes on a line alone, and an empty caption still yields one empty line.
    const Case cases[] = {
        {"Gal~Ltr", 100, true, {"Gal", "Ltr"}},
        {"Gal~Ltr", 100, false, {"Gal~Ltr"}},
        {"~ab", 100, true, {"", "ab"}},
        {"one two three", 50, true, {"one two", "three"}},
        {"one two", 42, true, {"one", "two"}}, // 42 is not wider than 7 characters
        {"abcdefghij", 25, true, {"abcd", "efgh", "ij"}},
        {"W", 4, true, {"W"}}, // too wide for any line: on one of its own
        {"", 40, true, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto lines = CmdButtons::LayoutCaption({0, 0, c.width, 200}, c.caption, "left", "top",
                                                     c.wrap, sixEach, 12);
        EXPECT_EQ(lineTexts(lines), c.lines);
    }
}

TEST(CmdButtons, WrappedLinesStackFromTheCentredBlock)
{
    const auto lines =
        CmdButtons::LayoutCaption({0, 0, 60, 40}, "ab cd", "center", "center", true, sixEach, 12.4);
    // "ab cd" is 30 wide, fits in 60, and so stays one line.
    ASSERT_EQ(lines.size(), 1U);
    const auto two =
        CmdButtons::LayoutCaption({0, 0, 60, 40}, "ab~cd", "center", "center", true, sixEach, 12.4);
    ASSERT_EQ(two.size(), 2U);
    // Two lines of 12.4 make 24.8, taken as 24, so a block centred on 20 starts at 8; the second
    // line is still placed a full 12.4 lower.
    EXPECT_DOUBLE_EQ(two[0].y, 20 - 24 * 0.5); // the block's height is counted in whole pixels
    EXPECT_DOUBLE_EQ(two[1].y, two[0].y + 12.4);
    const auto tall =
        CmdButtons::LayoutCaption({0, 5, 60, 15}, "a~b~c", "center", "bottom", true, sixEach, 12);
    // Three lines of 12 need 36, but the box from 5 to 15 holds 10. Bottom alignment would start
    // at 15 - 36 = -21, so the top is clamped to 5.
    EXPECT_DOUBLE_EQ(tall[0].y, 5); // never above the rectangle
}

// One event of the press life cycle.
struct Event
{
    enum Kind { Down, Move, Up, DoubleClick } kind;
    int mask = 0;
    // The default position (24,24) is the button's middle.
    double x = 24, y = 24;
};

TEST(PressLifeCycle, CountsAReleaseOnlyWhileDrawnDown)
{
    const Event down{Event::Down}, up{Event::Up}, doubleClick{Event::DoubleClick};
    // x = 1 counts as outside while (2,45) is inside and (24,46) is outside, so the area that
    // keeps the button drawn down is narrower than the 48-pixel button.
    const Event leftOut{Event::Move, kMouseLeft, 1, 24}, leftIn{Event::Move, kMouseLeft, 2, 45};
    const Event leftOutBelow{Event::Move, kMouseLeft, 24, 46};
    const Event rightOut{Event::Move, kMouseRight, -20, 24};
    const Event bothOut{Event::Move, kMouseLeft | kMouseRight, -20, 24};
    struct Case
    {
        const char* name;
        std::vector<Event> events;
        int runs;
    };
    // A left-button drag out lifts the button, so its release runs nothing, and a drag back draws
    // it down again. A move with the right button, alone or with the left, changes nothing. Every
    // sequence ends with the button up.
    const Case cases[] = {
        {"released inside", {down, up}, 1},
        {"dragged out", {down, leftOut, up}, 0},
        {"dragged out below the inner area", {down, leftOutBelow, up}, 0},
        {"dragged out and back to the inner edge", {down, leftOut, leftIn, up}, 1},
        {"right button dragged out", {down, rightOut, up}, 1},
        {"two buttons dragged out", {down, bothOut, up}, 1},
        {"double click: press, release, press, double click, release",
         {down, up, down, doubleClick, up},
         1},
        {"release without a press", {up}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CmdButtonInfo r = record(kCmdButtonUp);
        int runs = 0;
        for (const Event& event : c.events) {
            PressStep step;
            switch (event.kind) {
            case Event::Down:
                step = pressMouseDown(r);
                break;
            case Event::Move:
                step = pressMouseMove(r, event.mask, event.x, event.y, kSide, kSide);
                break;
            case Event::Up:
                step = pressMouseUp(r);
                break;
            case Event::DoubleClick:
                step = pressDoubleClick(r);
                break;
            }
            runs += step.run ? 1 : 0;
        }
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(r.State, kCmdButtonUp);
    }
}

TEST(PressLifeCycle, WhatEachEventRepaintsAndRedraws)
{
    CmdButtonInfo r = record(kCmdButtonUp);
    // A press draws the button down; a left-button move inside repeats the same step, and a move
    // with no button held returns an empty step.
    EXPECT_EQ(pressMouseDown(r), (PressStep{true, true, false}));
    EXPECT_EQ(r.State, kCmdButtonDown);
    EXPECT_EQ(pressMouseMove(r, kMouseLeft, 24, 24, kSide, kSide), (PressStep{true, true, false}));
    EXPECT_EQ(pressMouseMove(r, 0, 24, 24, kSide, kSide), PressStep{});
    EXPECT_EQ(pressFocus(r, true), (PressStep{false, true, false}));
    EXPECT_TRUE(r.HasFocus);
    // Only the first release runs the button; a second release, with the button already up, does
    // nothing. A focus change sets HasFocus and returns a step with only its middle flag set.
    EXPECT_EQ(pressMouseUp(r), (PressStep{true, true, true}));
    EXPECT_EQ(pressMouseUp(r), PressStep{});
    EXPECT_EQ(pressFocus(r, false), (PressStep{false, true, false}));
    EXPECT_FALSE(r.HasFocus);
}

} // namespace
} // namespace vq
