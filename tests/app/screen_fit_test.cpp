#include "app/screen_fit.h"
#include "keypad/cmd_button_geometry.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string_view>

namespace vq {
namespace {

struct PlaceCase
{
    std::string_view name;
    ScreenPoint wanted;
    ScreenSize frame;
    ScreenArea area;
    ScreenPoint placed;
};

TEST(KeepInside, MovesAFrameBackOntoTheAreaAndALargerOneToItsTopLeft)
{
    const ScreenArea laptop{0, 27, 1366, 741}; // below a panel along the top
    const ScreenArea right{1366, 0, 1920, 1050};
    const PlaceCase cases[] = {
        {"inside stays", {100, 200}, {400, 300}, laptop, {100, 200}},
        {"off the right and bottom", {1200, 700}, {400, 300}, laptop, {966, 468}},
        {"off the left and top", {-50, 0}, {400, 300}, laptop, {0, 27}},
        {"exactly as large", {10, 10}, {1366, 741}, laptop, {0, 27}},
        {"taller than the area", {100, -17}, {558, 801}, laptop, {100, 27}},
        {"wider and taller", {-300, 500}, {2000, 900}, laptop, {0, 27}},
        {"on a second screen", {3200, 40}, {400, 300}, right, {2886, 40}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keepInside(c.wanted, c.frame, c.area), c.placed);
    }
}

TEST(CentreInside, CentresWhatFitsAndKeepsTheTopOfWhatDoesNot)
{
    // The keypad window at 150 % as designed, 558 x 801 with its title bar, on a 1366 x 768
    // screen: centred, its top would be at -17 and its bottom row off the screen.
    EXPECT_EQ(centreInside({558, 801}, {0, 0, 1366, 768}), (ScreenPoint{404, 0}));
    EXPECT_EQ(centreInside({400, 300}, {0, 0, 1366, 768}), (ScreenPoint{483, 234}));
    EXPECT_EQ(centreInside({400, 300}, {1366, 27, 1920, 1050}), (ScreenPoint{2126, 402}));
}

struct FitCase
{
    std::string_view name;
    ScreenSize available;
    ScreenSize fixed;
    double scale;
};

// The keypad window's client area as drawn, 5580 x 7740 twips, in pixels.
constexpr ScreenSize kKeypad{372, 516};

TEST(FitScale, ShrinksOnlyWhatDoesNotFitAndNotBelowTheLeast)
{
    const FitCase cases[] = {
        {"full HD at 100 %", {1920, 1050}, {2, 59}, 1.0},
        {"exactly fits", {374, 575}, {2, 59}, 1.0},
        // 1366 x 768 at 150 % is 911 x 512 pixels, less a 27-pixel top bar; the title bar, frame
        // and menu bar take 59 pixels down.
        {"1366 x 768 at 150 %", {911, 485}, {2, 59}, 426.0 / 516},
        {"too narrow", {188, 1000}, {2, 59}, 0.5},
        {"far too small", {200, 150}, {2, 59}, 0.5},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(fitScale(kKeypad, c.fixed, c.available, kLeastKeypadScale), c.scale);
    }
}

struct SideCase
{
    double fitting;
    double ratio;
    int side;
};

TEST(KeypadLayoutScale, GivesKeysOfWholePixelsThatStillFit)
{
    const SideCase cases[] = {
        {1.0, 1, 48},    {1.0, 1.5, 48},       {0.99, 1, 47},          {0.99, 2, 47},
        {0.99, 1.5, 46}, {426.0 / 516, 1, 39}, {426.0 / 516, 1.5, 38}, {0.9, 1.25, 40},
        {0.9, 1.33, 43}, {0.5, 1.5, 24},       {0.3, 1, 24},
    };
    for (const SideCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fitting << " at " << c.ratio);
        const double scale = KeypadLayoutScale(c.fitting, c.ratio);
        EXPECT_DOUBLE_EQ(scale * kCmdButtonSide, c.side);
        EXPECT_LE(scale, std::max(c.fitting, kLeastKeypadScale));
    }
}

} // namespace
} // namespace vq
