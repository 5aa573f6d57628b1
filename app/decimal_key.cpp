/*
 * Maps a typed character to the decimal point the calculators read, checking the numeric keypad
 * case before the locale's separator.
 */
#include "app/decimal_key.h"

namespace vq {

char32_t decimalKeyCharacter(char32_t typed, bool onNumericKeypad, char32_t localeDecimal) noexcept
{
    constexpr char32_t kArabicDecimalSeparator = 0x066B; // the key's character on Arabic layouts
    if (onNumericKeypad && (typed == U',' || typed == kArabicDecimalSeparator)) {
        return U'.';
    }
    // A zero localeDecimal matches no typed character.
    if (typed == localeDecimal && typed != 0) {
        return U'.';
    }
    return typed;
}

} // namespace vq
