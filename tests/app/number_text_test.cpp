/*
 * Checks the text and number conversions and the two rounding helpers of app/number_text.h against
 * tables of inputs and expected results. strictToDouble must accept exactly one decimal number,
 * with optional blanks around it, and reject anything else. lenientToDouble reads whatever leading
 * number it finds, including &H and &O forms, and falls back to zero. numberToText writes 15
 * significant digits and gives no text for infinities and NaN. A randomized round trip ties
 * numberToText to strictToDouble, and roundHalfEven and toInt32 are checked at their halfway
 * points and range edges.
 */
#include "app/number_text.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <random>
#include <string_view>

namespace {

using vq::lenientToDouble;
using vq::numberToText;
using vq::strictToDouble;

// Underflow such as 1e-400 reads as 0, while overflow such as 1e400 is rejected. The last three
// rows pin the upper edge: the 15-digit text of the largest double reads back as that double, but
// one more in the last digit is out of range.
TEST(StrictToDouble, AcceptsOneDecimalNumberOnly)
{
    const struct
    {
        std::string_view text;
        // An empty optional marks a text that must be rejected.
        std::optional<double> value;
    } cases[] = {
        {"12", 12},
        {"  -2.5\t", -2.5},
        {"+7", 7},
        {"12.", 12},
        {".5", 0.5},
        {"1e3", 1000},
        {"1E-05", 1e-5},
        {"2E+3", 2000},
        {"007", 7},
        {"-0", 0},
        {"1e-400", 0},
        {"", std::nullopt},
        {" ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,000", std::nullopt},
        {"&HFF", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"1e400", std::nullopt},
        {"Error", std::nullopt},
        {"5-", std::nullopt},
        {"1 2", std::nullopt},
        {"--5", std::nullopt},
        {"1.79769313486232E+308", std::numeric_limits<double>::max()},
        {"-1.79769313486232E+308", -std::numeric_limits<double>::max()},
        {"1.79769313486233E+308", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        // The rows have no names, so the text itself labels any failure.
        SCOPED_TRACE(text);
        EXPECT_EQ(strictToDouble(text), value);
    }
}

// Reading stops at the first character that cannot continue the number: &H1G2 gives 1, and &O78
// gives 7 because 8 is no octal digit. Blanks between digits are skipped, so " 1 2 " reads 12. An
// incomplete exponent is dropped, so 1e reads 1. A text with no number, or with an unknown prefix
// such as &X, gives 0.
TEST(LenientToDouble, ReadsTheLeadingNumberAndNeverFails)
{
    const struct
    {
        std::string_view text;
        double value;
    } cases[] = {
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", 65535},
        {"&H7FFFFFFF", 2147483647},
        {"&H1G2", 1},
        {"&H", 0},
        {"&O17", 15},
        {"&O78", 7},
        {"12abc", 12},
        {" 1 2 ", 12},
        {"-2.5e1x", -25},
        {"1e", 1},
        {"abc", 0},
        {"", 0},
        {".", 0},
        {"&X12", 0},
        {"1e400", std::numeric_limits<double>::max()},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(lenientToDouble(text), value);
    }
    // Four hundred F digits after &H overflow a double; like 1e400 above, the result saturates at
    // the largest finite double instead of becoming infinity.
    EXPECT_EQ(lenientToDouble(std::string(400, 'F').insert(0, "&H")),
              std::numeric_limits<double>::max());
}

// Values are rounded to 15 significant digits, so 0.1 + 0.2 writes 0.3 and 9.999999999999999e14
// rounds up to 1E+15. Plain notation covers 1E-4 up to 15 integer digits. Outside that range the
// text uses a mantissa and a signed exponent of at least two digits, as in 1E-05 and 1E+15.
// Negative zero writes as 0.
TEST(NumberToText, WritesFifteenSignificantDigits)
{
    const struct
    {
        double value;
        std::string_view text;
    } cases[] = {
        {0.5, "0.5"},
        {-2.5, "-2.5"},
        {-0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.1 + 0.2, "0.3"},
        {1e-4, "0.0001"},
        {1e-5, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {999999999999999, "999999999999999"},
        {1e15, "1E+15"},
        {9.999999999999999e14, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {7.257415615307994e306, "7.25741561530799E+306"},
        {1e100, "1E+100"},
        {3.14159265358979323846, "3.14159265358979"},
        {5e-324, "4.94065645841247E-324"},
        {std::numeric_limits<double>::max(), "1.79769313486232E+308"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(numberToText(value), text);
    }
    // A value that has no finite text gives no text at all.
    EXPECT_EQ(numberToText(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(numberToText(-std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(numberToText(std::nan("")), std::nullopt);
}

// The calculators write results as text and read them back, so every written text must read
// back as the value it was written from, once rounded to 15 digits.
TEST(NumberToText, EveryTextReadsBackToTheSameValue)
{
    // A fixed seed feeds the same values on every run, so a failure repeats.
    std::mt19937_64 random(20261217);
    // Exponents from -330 to 310 reach past both ends of the double range, so the odd steps also
    // yield zeros, subnormals and infinities. Step i % 4 == 1 gives the positive value and step i
    // % 4 == 3 the negative one.
    std::uniform_real_distribution<double> exponents(-330, 310);
    for (int i = 0; i < 200000; ++i) {
        double value = std::numeric_limits<double>::max();
        if (i == 0) {
            // the largest double writes a text slightly above itself
        } else if (i % 2 == 0) {
            // Random bit patterns can land on NaN and on infinities, which sends those values
            // through the non-finite branch below.
            value = std::bit_cast<double>(random()); // any bit pattern
        } else {
            value = std::pow(10.0, exponents(random)) * (i % 4 == 1 ? 1 : -1);
        }
        const auto text = numberToText(value);
        if (!std::isfinite(value)) {
            EXPECT_EQ(text, std::nullopt);
            continue;
        }
        ASSERT_TRUE(text.has_value());
        // Reading back must succeed even for the largest double, whose text rounds upward; the
        // first test shows strictToDouble accepting that exact text.
        const auto readBack = strictToDouble(*text);
        ASSERT_TRUE(readBack.has_value()) << *text;
        // Written again, the value read back gives the same text: the text is a fixed point.
        ASSERT_EQ(numberToText(*readBack), text) << *text;
    }
}

// Exact halves go to the even neighbour for both signs. 4503599627370497 is 2^52 + 1, an odd
// integer at which doubles have no fraction bits left, and it must come back unchanged.
TEST(RoundHalfEven, RoundsHalvesToEven)
{
    const struct
    {
        double value, rounded;
    } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0},
        {1.4, 1}, {1.6, 2}, {-1.6, -2}, {0, 0},     {4503599627370497.0, 4503599627370497.0}};
    for (const auto& [value, rounded] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(vq::roundHalfEven(value), rounded);
    }
}

// Rounding happens before the range check. So 2147483647.5 rounds to 2147483648 and fails. The
// value -2147483648.5 rounds half to even onto the lowest int and is kept, and -0.5 rounds to 0.
TEST(ToInt32, FailsOutsideTheRange)
{
    EXPECT_EQ(vq::toInt32(2147483647.4), 2147483647);
    EXPECT_EQ(vq::toInt32(2147483647.5), std::nullopt); // rounds to 2147483648
    // Written as -2147483647 - 1 because 2147483648 alone does not fit in an int literal.
    EXPECT_EQ(vq::toInt32(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(vq::toInt32(-2147483649.0), std::nullopt);
    EXPECT_EQ(vq::toInt32(std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(vq::toInt32(std::nan("")), std::nullopt);
    EXPECT_EQ(vq::toInt32(-0.5), 0);
}

} // namespace
