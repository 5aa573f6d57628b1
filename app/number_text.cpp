/*
 * Reads and writes the calculators' number texts. Both readers use scanDecimal to find a number's
 * extent and the decimal magnitude of its first significant digit. They then call readDecimal,
 * which converts with from_chars and uses that magnitude to tell an underflow (read as zero) from
 * an overflow. lenientToDouble first drops blanks and reads the &H and &O prefixes through
 * readDigits. numberToText rounds to 15 digits with to_chars and rebuilds the text in fixed or
 * exponent form.
 */
#include "app/number_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace vq {
namespace {

constexpr double kLargestDouble = std::numeric_limits<double>::max();

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimBlanks(std::string_view text)
{
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The shape of a decimal number found at the start of a text.
struct DecimalShape
{
    std::size_t length = 0; // characters taken, 0 when there is no number
    bool negative = false;
    // Decimal exponent of the first significant digit, saturated; only meaningful when the
    // mantissa is not zero. Tells an overflow from an underflow when the reading is out of range.
    long long magnitude = 0;
    bool zeroMantissa = true;
};

// An exponent counts only if a digit follows it, so "2E" and "2E+" have length 1. Example:
// "0.00345E2" has two leading fraction zeros, giving magnitude -3, and the exponent then gives -1,
// as for 0.345.
DecimalShape scanDecimal(std::string_view text)
{
    DecimalShape shape;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        shape.negative = text[i] == '-';
        ++i;
    }
    bool anyDigit = false;
    long long integerDigits = 0; // significant digits before the point
    long long leadingFractionZeros = 0;
    while (i < text.size() && isDigit(text[i])) {
        anyDigit = true;
        // Leading zeros are not significant, but every digit after the first nonzero one counts:
        // "0120" gives 3 integer digits and magnitude 2.
        if (text[i] != '0' || !shape.zeroMantissa) {
            shape.zeroMantissa = false;
            ++integerDigits;
        }
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && isDigit(text[i])) {
            anyDigit = true;
            if (shape.zeroMantissa) {
                if (text[i] == '0') {
                    ++leadingFractionZeros;
                } else {
                    shape.zeroMantissa = false;
                }
            }
            ++i;
        }
    }
    // A sign or point alone is no number: "-", "." and "+." give length 0.
    if (!anyDigit) {
        return {};
    }
    shape.magnitude = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    shape.length = i;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        std::size_t j = i + 1;
        bool negativeExponent = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negativeExponent = text[j] == '-';
            ++j;
        }
        if (j < text.size() && isDigit(text[j])) {
            long long exponent = 0;
            while (j < text.size() && isDigit(text[j])) {
                // Saturates at a billion so that a very long exponent cannot overflow long long.
                exponent = std::min(exponent * 10 + (text[j] - '0'), 1'000'000'000LL);
                ++j;
            }
            shape.magnitude += negativeExponent ? -exponent : exponent;
            shape.length = j;
        }
    }
    return shape;
}

// The largest double is written 1.79769313486232E+308, a little above itself; that text and
// everything up to it must read back, or the largest results could not be read again.
bool writesAsLargestDouble(std::string_view number, const DecimalShape& shape)
{
    constexpr std::string_view kLargestDigits = "179769313486232";
    if (shape.magnitude != 308) {
        return false;
    }
    // Keeps only the significant mantissa digits, with no point and no leading or trailing zeros,
    // so "1.797693134862320E308" compares as its 15 digits.
    std::string digits;
    for (const char c : number) {
        if (c == 'E' || c == 'e') {
            break;
        }
        if (isDigit(c) && (c != '0' || !digits.empty())) {
            digits.push_back(c);
        }
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
    // "1.8E308" gives "18", which compares above "179769..." and fails; a longer string with the
    // same prefix also compares above.
    return digits <= kLargestDigits; // same magnitude: the digit strings compare as numbers
}

// Reads a text that scanDecimal accepted as a whole.
std::optional<double> readDecimal(std::string_view number, const DecimalShape& shape)
{
    if (number.front() == '+') {
        number.remove_prefix(1); // from_chars takes no plus sign
    }
    double value = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    // from_chars reports both underflow and overflow as out of range. A zero mantissa or a
    // negative magnitude marks the too-small case, which is read as a zero with the number's sign.
    if (error == std::errc::result_out_of_range) {
        if (shape.zeroMantissa || shape.magnitude < 0) {
            return shape.negative ? -0.0 : 0.0;
        }
        if (writesAsLargestDouble(number, shape)) {
            return shape.negative ? -kLargestDouble : kLargestDouble;
        }
        return std::nullopt;
    }
    if (error != std::errc{} || end != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Skips blanks and stops at the first character that is not a digit of the base: in base 8, "178"
// stops at the 8 and gives 15. Before each step it checks that value * base + digit stays within
// the largest double, and returns the largest double otherwise.
double readDigits(std::string_view text, int base)
{
    double value = 0;
    for (const char c : text) {
        if (isBlank(c)) {
            continue;
        }
        int digit = base;
        if (isDigit(c)) {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        }
        if (digit >= base) {
            break;
        }
        if (value > (kLargestDouble - digit) / base) {
            return kLargestDouble;
        }
        value = value * base + digit;
    }
    return value;
}

} // namespace

std::optional<double> strictToDouble(std::string_view text) noexcept
{
    text = trimBlanks(text);
    const DecimalShape shape = scanDecimal(text);
    // The number must fill the whole trimmed text: "12abc" scans to length 2 and fails, as does an
    // empty text.
    if (shape.length == 0 || shape.length != text.size()) {
        return std::nullopt;
    }
    return readDecimal(text, shape);
}

double lenientToDouble(std::string_view text) noexcept
{
    // Blanks may stand anywhere in the number; copying stops at the first character that no
    // number can hold, so a long text that holds no number costs nothing.
    std::string compact;
    for (const char c : text) {
        if (isBlank(c)) {
            continue;
        }
        if (!isDigit(c) &&
            std::string_view("+-.&EeHhOoAaBbCcDdFf").find(c) == std::string_view::npos) {
            break;
        }
        compact.push_back(c);
    }
    std::string_view rest = compact;
    // "&h1f" reads 31; "&" followed by any other character reads 0.
    if (rest.size() >= 2 && rest[0] == '&') {
        const char prefix = rest[1];
        if (prefix == 'H' || prefix == 'h') {
            return readDigits(rest.substr(2), 16);
        }
        if (prefix == 'O' || prefix == 'o') {
            return readDigits(rest.substr(2), 8);
        }
        return 0;
    }
    // Only the scanned prefix is read, so "12.5.3" gives 12.5 and "3E" gives 3.
    const DecimalShape shape = scanDecimal(rest);
    if (shape.length == 0) {
        return 0;
    }
    if (const auto value = readDecimal(rest.substr(0, shape.length), shape)) {
        return *value;
    }
    // A number readDecimal gives no value for, such as 1E999, saturates at the largest double with
    // its sign.
    return shape.negative ? -kLargestDouble : kLargestDouble;
}

std::optional<std::string> numberToText(double value)
{
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    if (value == 0) {
        return "0"; // also for -0
    }
    // d.dddddddddddddde±x: exactly 15 significant digits, correctly rounded.
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific, 14);
    const std::string_view scientific(buffer.data(), written.ptr - buffer.data());

    const bool negative = scientific.front() == '-';
    const std::size_t ePosition = scientific.find('e');
    std::string digits;
    // Gathers the 15 mantissa digits without the sign or point, then trims trailing zeros while
    // keeping at least one digit.
    for (const char c : scientific.substr(0, ePosition)) {
        if (isDigit(c)) {
            digits.push_back(c);
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(ePosition + 1);
    // to_chars writes the exponent with a sign and at least two digits; from_chars takes no plus
    // sign, so it is skipped.
    std::from_chars(exponentText.data() + (exponentText.front() == '+' ? 1 : 0),
                    exponentText.data() + exponentText.size(), exponent);

    std::string text = negative ? "-" : "";
    // Exponent form always has at least two exponent digits: 1.5e-7 writes "1.5E-07".
    if (exponent < -4 || exponent > 14) {
        text += digits.front();
        if (digits.size() > 1) {
            text += '.';
            text.append(digits, 1);
        }
        text += exponent < 0 ? "E-" : "E+";
        const int magnitude = std::abs(exponent);
        if (magnitude < 10) {
            text += '0';
        }
        text += std::to_string(magnitude);
    } else if (exponent < 0) {
        // Exponent -3 with digits "125" writes "0.00125".
        text += "0.";
        text.append(static_cast<std::size_t>(-exponent - 1), '0');
        text += digits;
    } else {
        // When the digits run out before the point they are padded with zeros, so 1.2e3 writes
        // "1200"; otherwise they are split, so 1.25e1 writes "12.5".
        const auto integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            text += digits;
            text.append(integerDigits - digits.size(), '0');
        } else {
            text.append(digits, 0, integerDigits);
            text += '.';
            text.append(digits, integerDigits);
        }
    }
    return text;
}

double roundHalfEven(double value) noexcept
{
    double rounded = std::round(value); // halves away from zero
    // A gap of exactly one half means value was a tie. Rounding value / 2 and doubling picks the
    // even neighbour: 2.5 gives round(1.25) = 1, so 2; 3.5 gives round(1.75) = 2, so 4.
    if (std::fabs(rounded - value) == 0.5) {
        rounded = 2.0 * std::round(value / 2.0);
    }
    return rounded;
}

} // namespace vq
