#pragma once

#include "app/number_text.h"

#include <cstdint>
#include <limits>
#include <string>

// The fraction search written as plainly as possible: every candidate and the value are written
// as text and the texts compared. The fast search is held against it in tests and benchmarks.
namespace vq::reference {

inline std::string plainFractionSearch(double value)
{
    const auto text = [](double x) { return numberToText(x).value(); };
    std::int32_t n = 1;
    std::int32_t d = 1;
    for (int compared = 0; compared < 1'000'000; ++compared) {
        const double candidate = static_cast<double>(n) / d;
        if (text(candidate) == text(value)) {
            return d == 1 ? text(value) : std::to_string(n) + "/" + std::to_string(d);
        }
        if (value > candidate) {
            if (n == std::numeric_limits<std::int32_t>::max()) {
                break;
            }
            ++n;
        } else {
            ++d;
            const std::optional<std::int32_t> rounded = toInt32(value * d);
            if (!rounded) {
                break;
            }
            n = *rounded;
        }
    }
    return text(value);
}

} // namespace vq::reference
