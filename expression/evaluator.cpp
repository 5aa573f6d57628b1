#include "expression/evaluator.h"

#include "app/math_error.h"
#include "app/number_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>

namespace vq {
namespace {

constexpr std::size_t npos = std::string_view::npos;
constexpr std::int32_t kFractionBudget = 1'000'000;

std::optional<double> plainValue(std::string_view text)
{
    std::optional<double> value = strictToDouble(text);
    if (value && text.find_first_of("()") != npos) {
        return std::nullopt;
    }
    return value;
}

std::string writeNumber(double value)
{
    std::optional<std::string> text = numberToText(value);
    if (!text) {
        throw MathError(MathFault::Overflow);
    }
    return std::move(*text);
}

} // namespace

// EvaluateExpression is in reductions.cpp.

bool IsPlainNumber(std::string_view text) noexcept
{
    return plainValue(text).has_value();
}

std::int32_t CountOccurrences(std::string_view text, std::string_view find) noexcept
{
    if (find.empty()) {
        return 0;
    }
    std::int32_t count = 0;
    for (std::size_t at = text.find(find);
         at != npos && count < std::numeric_limits<std::int32_t>::max();
         at = text.find(find, at + find.size())) {
        ++count;
    }
    return count;
}

double RoundToPlaces(double value, std::int32_t places)
{
    const double scale = checked::power(10, places);
    const double product = checked::finite(value * scale);
    double rounded = std::trunc(product);
    if (std::fabs(product - rounded) >= 0.5) {
        rounded += product < 0 ? -1 : 1; // halves away from zero
    }
    return checked::quotient(rounded, scale);
}

namespace {

// The power of ten of the first significant digit: 1 for 66.7, -5 for 1E-05.
int decimalExponent(double value)
{
    std::array<char, 32> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::scientific);
    const std::string_view text(buffer.data(),
                                static_cast<std::size_t>(written.ptr - buffer.data()));
    int exponent = 0;
    const std::size_t e = text.find('e');
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    return exponent;
}

struct SameTextRun
{
    double low;
    double high;
};

// The doubles written as `text`, the text of `value`: exactly those from low to high, so a
// candidate outside them can be passed over unwritten.
//
// They are consecutive doubles. numberToText rounds a double's exact binary value once, correctly,
// to a nearest decimal D(x) of 15 significant digits (to_chars, as printf's %.14e), then lays D(x)
// out, dropping only trailing zeros and choosing the plain or exponent form by D(x)'s exponent; the
// text reads back to D(x), so two texts are equal exactly when their D are, and the form's switch
// points can neither join nor part two texts. A nearest member of one fixed set of decimals never
// orders two values the other way round, whatever happens to halves: x < y gives D(x) <= D(y).
// So the doubles sharing one D have no double of another D between them.
//
// low and high are the run's ends because each walk below stops on a double written as `text`
// whose outer neighbour is not. No tolerance enters: neither the distance between the value's
// double and its text's decimal, nor a rounded difference or bound; candidates are compared with
// the two ends, which is exact, and the guess below only chooses where the walks start.
SameTextRun sameTextRun(double value, const std::string& text)
{
    const auto writtenAlike = [&text](double x) {
        const std::optional<std::string> written = numberToText(x);
        return written && *written == text;
    };
    // Half a unit of the 15th digit either side of the text's double lands near each end, mostly
    // a step or two away. Each start is kept on its own side of the value, so each walk ends.
    const double decimal = *strictToDouble(text);
    const double halfUnit = 0.5 * std::pow(10.0, decimalExponent(decimal) - 14);
    SameTextRun run{std::min(value, decimal - halfUnit), std::max(value, decimal + halfUnit)};
    while (!writtenAlike(run.low)) {
        run.low = std::nextafter(run.low, value);
    }
    while (writtenAlike(std::nextafter(run.low, -HUGE_VAL))) {
        run.low = std::nextafter(run.low, -HUGE_VAL);
    }
    while (!writtenAlike(run.high)) {
        run.high = std::nextafter(run.high, value);
    }
    while (writtenAlike(std::nextafter(run.high, HUGE_VAL))) {
        run.high = std::nextafter(run.high, HUGE_VAL);
    }
    return run;
}

} // namespace

std::string GetFractionStr(double value)
{
    std::string own = writeNumber(value);
    if (value == std::trunc(value)) {
        return own; // 0 and -3 are no fractions, though the search would find 0/2 and -6/2
    }
    // Below 2^-21, value * d rounds to 0 for every d the budget reaches (d <= 1,000,001 and
    // 2^-21 * 1,000,001 < 0.5), so the only candidates are 1, 0 and, for a positive value, 1/d
    // above 2^-20: none within a factor of two of the value, none written like it. The search
    // would end on the value's own text after its whole budget, on subnormal products several
    // times slower than anywhere else.
    if (std::fabs(value) < 0x1p-21) {
        return own;
    }
    // Same candidates, same order, same budget as writing every candidate; the run only spares
    // writing the ones that cannot be written like the value.
    const SameTextRun run = sameTextRun(value, own);
    std::int32_t n = 1;
    std::int32_t d = 1;
    for (std::int32_t compared = 0; compared < kFractionBudget; ++compared) {
        const double candidate = static_cast<double>(n) / d;
        if (candidate >= run.low && candidate <= run.high && writeNumber(candidate) == own) {
            return d == 1 ? own : std::to_string(n) + "/" + std::to_string(d);
        }
        if (value > candidate) {
            if (n == std::numeric_limits<std::int32_t>::max()) {
                return own;
            }
            ++n;
        } else {
            ++d;
            const std::optional<std::int32_t> rounded = toInt32(value * d);
            if (!rounded) {
                return own;
            }
            n = *rounded;
        }
    }
    return own;
}

bool IsNegative(double value) noexcept
{
    return value < 0;
}

} // namespace vq
