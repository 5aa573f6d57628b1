#pragma once

#include "app/number_text.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

// The fraction search written as plainly as possible: every candidate is written as text and
// compared with the value's text. The fast search is held against it in tests and benchmarks.
namespace vq::reference {

// The first `comparisons` steps of the plain search: its result when it ends within them (on a
// match or on a numerator leaving 32 bits), no value when it would go on. The full search gives
// the same result whenever this one gives any, since both take the same steps in the same order.
inline std::optional<std::string> plainFractionSearchWithin(double value, int comparisons)
{
    const auto text = [](double x) { return numberToText(x).value(); };
    const std::string own = text(value);
    std::int32_t n = 1;
    std::int32_t d = 1;
    for (int compared = 0; compared < comparisons; ++compared) {
        const double candidate = static_cast<double>(n) / d;
        if (text(candidate) == own) {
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
    return std::nullopt;
}

inline std::string plainFractionSearch(double value)
{
    return plainFractionSearchWithin(value, 1'000'000).value_or(numberToText(value).value());
}

} // namespace vq::reference
