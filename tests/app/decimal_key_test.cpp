#include "app/decimal_key.h"

#include <gtest/gtest.h>
#include <string>

namespace vq {
namespace {

// By the decimal separator that the person's locale writes; the windows take it from the system.
struct LocaleCase
{
    const char* locale;
    char32_t separator;
    char32_t typed;
    bool numericKeypad;
    char32_t taken;
};

TEST(DecimalKeyCharacter, TheLocalesSeparatorAndTheNumericKeypadsKeyArePoints)
{
    constexpr char32_t kArabic = 0x066B;
    const LocaleCase cases[] = {
        {"de_DE", U',', U',', false, U'.'}, // the main row's comma is the point
        {"de_DE", U',', U',', true, U'.'},        {"de_DE", U',', U'.', false, U'.'},
        {"fr_FR", U',', U',', false, U'.'},       {"pt_BR", U',', U',', false, U'.'},
        {"en_US", U'.', U',', false, U','}, // a comma stays a comma
        {"en_US", U'.', U',', true, U'.'},  // but the keypad's key on a German layout is the point
        {"de_CH", U'.', U',', false, U','},       {"ja_JP", U'.', U'.', false, U'.'},
        {"ar_EG", kArabic, kArabic, false, U'.'}, {"en_US", U'.', kArabic, true, U'.'},
        {"en_US", U'.', kArabic, false, kArabic}, {"de_DE", U',', U'5', false, U'5'},
        {"de_DE", U',', U';', true, U';'},
    };
    for (const LocaleCase& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + (c.numericKeypad ? " keypad " : " main row ") +
                     std::to_string(static_cast<unsigned>(c.typed)));
        EXPECT_EQ(decimalKeyCharacter(c.typed, c.numericKeypad, c.separator), c.taken);
    }
}

} // namespace
} // namespace vq
