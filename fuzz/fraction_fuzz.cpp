#include "app/number_text.h"
#include "expression/evaluator.h"
#include "fuzz/fuzz_support.h"
#include "tests/expression/fraction_search_reference.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

// The fraction search gives, as text, what the plain search gives, wherever the plain search
// ends within a few thousand steps (elsewhere it would cost too much to run on every input).
namespace {

constexpr int kCheapSearch = 5000;

// Layout, zero-padded to 9 bytes: an even first byte takes a fraction n/d (a 16-bit numerator,
// a denominator from 1 to 2000) and moves it a signed number of doubles up or down, which
// reaches past either end of the run of doubles written with its text; an odd first byte takes
// the next 8 bytes as the double itself.
double valueFrom(const std::uint8_t* data, std::size_t size)
{
    std::uint8_t bytes[9] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    double value = 0;
    if (bytes[0] % 2 == 1) {
        std::memcpy(&value, bytes + 1, sizeof value);
        return value;
    }
    std::int16_t n = 0;
    std::uint16_t d = 0;
    std::int8_t steps = 0;
    std::memcpy(&n, bytes + 1, sizeof n);
    std::memcpy(&d, bytes + 3, sizeof d);
    std::memcpy(&steps, bytes + 5, sizeof steps);
    value = static_cast<double>(n) / (1 + d % 2000);
    for (int i = 0; i < std::abs(steps); ++i) {
        value = std::nextafter(value, steps < 0 ? -HUGE_VAL : HUGE_VAL);
    }
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SlowInputGuard guard;
    const double value = valueFrom(data, size);
    if (!std::isfinite(value)) {
        return 0;
    }
    if (value == std::trunc(value)) {
        FUZZ_CHECK(vq::GetFractionStr(value) == vq::numberToText(value)); // no fraction
        return 0;
    }
    if (const auto plain = vq::reference::plainFractionSearchWithin(value, kCheapSearch)) {
        FUZZ_CHECK(vq::GetFractionStr(value) == *plain);
    }
    return 0;
}
