#include "app/number_text.h"
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

// The number conversions against each other's promises: whatever the strict conversion reads,
// the lenient one reads alike, and every text the default conversion writes reads back to a
// value that writes the same text.
namespace {

void checkWritesAndReadsBack(double value)
{
    const auto text = vq::numberToText(value);
    FUZZ_CHECK(text.has_value() == std::isfinite(value));
    if (!text) {
        return;
    }
    const auto readBack = vq::strictToDouble(*text);
    FUZZ_CHECK(readBack.has_value());
    FUZZ_CHECK(vq::numberToText(*readBack) == text);
    FUZZ_CHECK(vq::lenientToDouble(*text) == *readBack);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SlowInputGuard guard;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto strict = vq::strictToDouble(text);
    const double lenient = vq::lenientToDouble(text);
    FUZZ_CHECK(std::isfinite(lenient));
    if (strict) {
        FUZZ_CHECK(std::isfinite(*strict));
        FUZZ_CHECK(lenient == *strict);
        checkWritesAndReadsBack(*strict);
    }

    if (size >= sizeof(double)) {
        double value = 0;
        std::memcpy(&value, data, sizeof value);
        checkWritesAndReadsBack(value);
        if (const auto rounded = vq::toInt32(value)) {
            FUZZ_CHECK(std::fabs(*rounded - value) <= 0.5);
        }
    }
    return 0;
}
