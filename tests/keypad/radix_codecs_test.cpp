/*
 * Checks the keypad's radix writers and readers. Hexadecimal, octal, binary and Roman text are
 * written from a double, and Roman and binary text are read back. Round trips run across the
 * 32-bit range. The writers are expected to round to the nearest integer and to give empty text
 * for anything that rounds below one. Past the signed 32-bit range they throw an overflow
 * MathError. Roman text repeats M once per thousand, with no upper limit of 3999.
 */
#include "app/math_error.h"
#include "app/number_text.h"
#include "keypad/radix_codecs.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace vq {
namespace {

// One value with the text each writer should give for it; an empty view means the writer produces
// no digits.
struct Written
{
    double value;
    std::string_view hex, oct, bin, roman;
};

TEST(RadixCodecs, WriteRoundedValuesAndNothingBelowOne)
{
    // Halves round to even: 3.5 becomes 4, while 2.5 becomes 2 and 0.5 becomes 0, which writes as
    // empty text. -2147483648.5 rounds back into range, so it gives empty text rather than an
    // overflow.
    const Written cases[] = {
        {255, "FF", "377", "11111111", "CCLV"},
        {16, "10", "20", "10000", "XVI"},
        {2147483647, "7FFFFFFF", "17777777777", "1111111111111111111111111111111", ""},
        {3.5, "4", "4", "100", "IV"},
        {2.5, "2", "2", "10", "II"},
        {1994, "7CA", "3712", "11111001010", "MCMXCIV"},
        {3999, "F9F", "7637", "111110011111", "MMMCMXCIX"},
        {4000, "FA0", "7640", "111110100000", "MMMM"},
        {1234.6, "4D3", "2323", "10011010011", "MCCXXXV"},
        {999.6, "3E8", "1750", "1111101000", "M"},
        {1999.7, "7D0", "3720", "11111010000", "MM"},
        {0.5, "", "", "", ""},
        {0.4, "", "", "", ""},
        {0, "", "", "", ""},
        {-1, "", "", "", ""},
        {-2147483648.5, "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(GetDecHexStr(c.value), c.hex);
        EXPECT_EQ(GetDecOctStr(c.value), c.oct);
        EXPECT_EQ(GetDecBinStr(c.value), c.bin);
        // The Roman text for 2147483647 has over two million letters, so its own test checks it.
        if (c.value != 2147483647) {
            EXPECT_EQ(GetDecRomanStr(c.value), c.roman);
        }
    }
    // Pi rounds to 3, so the Roman writer rounds like the others.
    EXPECT_EQ(GetDecRomanStr(3.14159265358979), "III");
}

TEST(RadixCodecs, LargestRomanNumeralIsAllThousands)
{
    const std::string roman = GetDecRomanStr(2147483647);
    // 2147483647 is 2147483 thousands, each written as one M, followed by 647 written as DCXLVII,
    // which is seven letters.
    ASSERT_EQ(roman.size(), 2147483u + 7u);
    EXPECT_EQ(roman.find_first_not_of('M'), 2147483u);
    EXPECT_EQ(roman.substr(2147483), "DCXLVII");
    EXPECT_EQ(GetRomanDecNum(roman), 2147483647);
}

TEST(RadixCodecs, WritersOverflowBeyondThe32BitRange)
{
    // 2147483647.5 rounds to 2147483648, one past the maximum, so the range check applies to the
    // rounded value; -2147483649 is one below the minimum.
    for (const double value : {2147483647.5, 2147483648.0, -2147483649.0, 1e300}) {
        SCOPED_TRACE(value);
        for (const auto writer : {&GetDecHexStr, &GetDecOctStr, &GetDecBinStr, &GetDecRomanStr}) {
            try {
                writer(value);
                ADD_FAILURE() << "no overflow";
            } catch (const MathError& error) {
                EXPECT_EQ(error.fault(), MathFault::Overflow);
            }
        }
    }
}

TEST(RadixCodecs, HexDigit)
{
    EXPECT_EQ(GetHexDigit(0), "0");
    EXPECT_EQ(GetHexDigit(9), "9");
    EXPECT_EQ(GetHexDigit(10), "A");
    EXPECT_EQ(GetHexDigit(15), "F");
    EXPECT_EQ(GetHexDigit(16), "");
    EXPECT_EQ(GetHexDigit(-1), "");
}

// The reader allows repeats beyond the usual limits, such as IIII and CCCCCCCCCC. It stops at the
// first letter that cannot continue the numeral: IM stops after I, MCMC after MCM, IVI after IV.
// Lowercase and non-Roman text read as 0, with no characters taken.
TEST(RadixCodecs, ReadRomanNumeralsStageByStage)
{
    struct Case
    {
        std::string_view text;
        double value;
        std::size_t read; // characters the stages took
    };
    const Case cases[] = {
        {"XIV", 14, 3},     {"XLIX", 49, 4}, {"MCMXCIX", 1999, 7}, {"MCMXCIV", 1994, 7},
        {"IIII", 4, 4},     {"VIIII", 9, 5}, {"DCCCC", 900, 5},    {"CCCCCCCCCC", 1000, 10},
        {"MMMMM", 5000, 5}, {"IM", 1, 1},    {"XM", 10, 1},        {"MCMC", 1900, 3},
        {"", 0, 0},         {"0.", 0, 0},    {"mcm", 0, 0},        {"MMMMCDXLIV", 4444, 10},
        {"IVI", 4, 2},      {"XIV ", 14, 3},
    };
    for (const auto& [text, value, read] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GetRomanDecNum(text), value);
        EXPECT_EQ(RomanNumeralLength(text), read);
    }
}

TEST(RadixCodecs, ReadBinaryDigitsUpToTheFirstOtherCharacter)
{
    const std::pair<std::string_view, double> cases[] = {
        {"", 0}, {"0.", 0}, {"101", 5}, {"12", 4}, {"101.1", 5}, {"11111111", 255},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(GetBinDecNum(text), value);
    }
    // 1024 digits are accepted, giving 2^1023, the largest power of two a double holds; a 1025th
    // digit throws.
    EXPECT_EQ(GetBinDecNum("1" + std::string(1023, '0')), 0x1p1023);
    EXPECT_EQ(GetBinDecNum(std::string(1024, '0')), 0);
    EXPECT_THROW(GetBinDecNum("1" + std::string(1024, '0')), MathError);
    EXPECT_THROW(GetBinDecNum(std::string(1024, '0') + "1"), MathError); // too long, value 1
}

TEST(RadixCodecs, RoundTripsAcrossThe32BitRange)
{
    // Prime strides reach every part of the range; the ends are added by hand.
    constexpr std::int64_t kLargest = 2147483647;
    // Hexadecimal and octal text is read back through lenientToDouble with the &H and &O prefixes.
    const auto roundTrips = [](std::int64_t n, bool roman) {
        SCOPED_TRACE(n);
        const auto x = static_cast<double>(n);
        EXPECT_EQ(GetBinDecNum(GetDecBinStr(x)), x);
        EXPECT_EQ(lenientToDouble("&H" + GetDecHexStr(x)), x);
        EXPECT_EQ(lenientToDouble("&O" + GetDecOctStr(x)), x);
        if (roman) {
            EXPECT_EQ(GetRomanDecNum(GetDecRomanStr(x)), x);
        }
    };
    for (std::int64_t n = 1; n <= 5000; ++n) {
        roundTrips(n, true);
    }
    // A stride of 104729 starting at 5000 takes about 20500 steps. Every 500th step also checks
    // Roman text.
    for (std::int64_t n = 5000; n <= kLargest; n += 104729) {
        // A Roman numeral costs one letter per thousand, so it is sampled more sparsely.
        roundTrips(n, (n / 104729) % 500 == 0);
    }
    // Both top values and 2^30 (1073741824) are checked, since the stride may skip them.
    for (const std::int64_t n : {kLargest - 1, kLargest, std::int64_t{1} << 30}) {
        roundTrips(n, true);
    }
}

} // namespace
} // namespace vq
