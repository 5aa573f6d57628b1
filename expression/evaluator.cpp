#include "expression/evaluator.h"

#include "app/math_error.h"
#include "app/number_text.h"
#include "expression/more_math.h"
#include "expression/operand_scanner.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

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

} // namespace

std::string GetFractionStr(double value)
{
    std::string own = writeNumber(value);
    if (value == std::trunc(value)) {
        return own; // 0 and -3 are no fractions, though the search would find 0/2 and -6/2
    }
    // A candidate can only be written like the value if it lies within half a unit of the 15th
    // digit of the value's text; one further away is passed over without writing it: same
    // candidates, same order, same budget, a fraction of the cost. The slack is a little wider
    // than half a unit, so a candidate on the edge is still decided by its text.
    const double ownValue = *strictToDouble(own);
    const double slack = 0.5 * std::pow(10.0, decimalExponent(ownValue) - 14) * (1 + 1e-9) +
                         std::numeric_limits<double>::denorm_min();
    std::int32_t n = 1;
    std::int32_t d = 1;
    for (std::int32_t compared = 0; compared < kFractionBudget; ++compared) {
        const double candidate = static_cast<double>(n) / d;
        if (std::fabs(candidate - ownValue) <= slack && writeNumber(candidate) == own) {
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
