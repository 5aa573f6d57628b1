#include "keypad/radix_codecs.h"

#include "app/math_error.h"
#include "app/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vq {
namespace {

constexpr std::size_t kLongestBinaryText = 1024;

std::int32_t roundedForText(double xDecimal)
{
    const auto n = toInt32(checked::finite(xDecimal));
    if (!n) {
        throw MathError(MathFault::Overflow);
    }
    return *n;
}

std::string digitsInBase(double xDecimal, std::int32_t base)
{
    std::int32_t n = roundedForText(xDecimal);
    std::string text;
    while (n > 0) {
        text.push_back(GetHexDigit(static_cast<std::int16_t>(n % base)).front());
        n /= base;
    }
    return {text.rbegin(), text.rend()};
}

// Symbols of one decimal digit 1 to 9 in a position, from the letters for one, five and ten.
void appendRomanDigit(std::string& text, std::int32_t digit, char one, char five, char ten)
{
    static constexpr std::array<std::string_view, 10> kPatterns = {"",  "1",  "11",  "111",  "15",
                                                                   "5", "51", "511", "5111", "1X"};
    if (digit <= 0) {
        return;
    }
    for (const char c : kPatterns[static_cast<std::size_t>(digit)]) {
        text.push_back(c == '1' ? one : c == '5' ? five : ten);
    }
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The run of c at the start of text, taken off it. A display can hold millions of letters.
std::size_t takeRun(std::string_view& text, char c)
{
    const std::size_t count = std::min(text.find_first_not_of(c), text.size());
    text.remove_prefix(count);
    return count;
}

// One stage of the reading: nine, five or four, then repeated ones after none or five.
double readRomanDigit(std::string_view& text, char one, char five, char ten)
{
    const char nine[] = {one, ten};
    const char four[] = {one, five};
    double digit = 0;
    if (startsWith(text, {nine, 2})) {
        digit = 9;
        text.remove_prefix(2);
    } else if (startsWith(text, {&five, 1})) {
        digit = 5;
        text.remove_prefix(1);
    } else if (startsWith(text, {four, 2})) {
        digit = 4;
        text.remove_prefix(2);
    }
    if (digit == 0 || digit == 5) {
        digit += static_cast<double>(takeRun(text, one));
    }
    return digit;
}

// Takes the numeral from the front of text, leaving what no stage could read.
double readRoman(std::string_view& text)
{
    double value = 1000 * static_cast<double>(takeRun(text, 'M'));
    value += 100 * readRomanDigit(text, 'C', 'D', 'M');
    value += 10 * readRomanDigit(text, 'X', 'L', 'C');
    value += readRomanDigit(text, 'I', 'V', 'X');
    return value;
}

} // namespace

std::string GetDecHexStr(double xDecimal)
{
    return digitsInBase(xDecimal, 16);
}

std::string GetDecOctStr(double xDecimal)
{
    return digitsInBase(xDecimal, 8);
}

std::string GetDecBinStr(double xDecimal)
{
    return digitsInBase(xDecimal, 2);
}

std::string GetDecRomanStr(double xDecimal)
{
    const std::int32_t n = roundedForText(xDecimal);
    const std::int32_t thousands = n / 1000;
    const std::int32_t hundreds = (n - 1000 * thousands) / 100;
    const std::int32_t tens = (n % 100) / 10;
    const std::int32_t units = n % 10;
    std::string text;
    if (thousands > 0) {
        text.reserve(static_cast<std::size_t>(thousands) + 12);
        text.assign(static_cast<std::size_t>(thousands), 'M');
    }
    appendRomanDigit(text, hundreds, 'C', 'D', 'M');
    appendRomanDigit(text, tens, 'X', 'L', 'C');
    appendRomanDigit(text, units, 'I', 'V', 'X');
    return text;
}

std::string GetHexDigit(std::int16_t iDigit)
{
    static constexpr std::string_view kDigits = "0123456789ABCDEF";
    if (iDigit < 0 || iDigit > 15) {
        return {};
    }
    return std::string(1, kDigits[static_cast<std::size_t>(iDigit)]);
}

double GetBinDecNum(std::string_view sBinStr)
{
    // A leading digit past the 1,024th place would weigh at least 2^1024, beyond a double, so
    // such a text fails by its length alone, even when its digits are zeros.
    if (sBinStr.size() > kLongestBinaryText) {
        throw MathError(MathFault::Overflow);
    }
    double value = 0;
    for (const char c : sBinStr) {
        if (c < '0' || c > '9') {
            break;
        }
        value = value * 2 + (c - '0');
    }
    return checked::finite(value);
}

double GetRomanDecNum(std::string_view sRomanStr) noexcept
{
    return readRoman(sRomanStr);
}

std::size_t RomanNumeralLength(std::string_view sRomanStr) noexcept
{
    std::string_view rest = sRomanStr;
    readRoman(rest);
    return sRomanStr.size() - rest.size();
}

} // namespace vq
