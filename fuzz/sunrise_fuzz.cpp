#include "app/date_time.h"
#include "fuzz/fuzz_support.h"
#include "sunrise/cls_sunrise.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

// Any latitude, longitude, time zone, day and daylight-saving flag, one set after another on the
// same instance: no crash; reported results are writable date-time values on whole seconds; a
// refused input leaves the previous results; the inputs are never changed.
namespace {

double takeDouble(const std::uint8_t*& data, std::size_t& size)
{
    double value = 0;
    const std::size_t count = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, count);
    data += count;
    size -= count;
    return value;
}

std::array<double, 3> results(const vq::clsSunrise& sun)
{
    return {sun.Sunrise(), sun.SolarNoon(), sun.sunset()};
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const SlowInputGuard guard;
    vq::clsSunrise sun;
    while (size > 0) {
        const double latitude = takeDouble(data, size);
        const double longitude = takeDouble(data, size);
        const double timeZone = takeDouble(data, size);
        const double day = takeDouble(data, size);
        sun.SetLatitude(latitude);
        sun.SetLongitude(longitude);
        sun.SetTimeZone(timeZone);
        sun.SetDateDay(day);
        sun.SetDaySavings(size > 0 && (data[0] & 1) != 0);

        const auto before = results(sun);
        if (sun.CalculateSun()) {
            for (const double result : results(sun)) {
                FUZZ_CHECK(vq::fromDateTimeValue(result).has_value());
                const double seconds = result * 86400;
                FUZZ_CHECK(std::fabs(seconds - std::round(seconds)) < 1e-3);
            }
        } else {
            FUZZ_CHECK(results(sun) == before);
        }
        FUZZ_CHECK(sameBits(sun.Latitude(), latitude) && sameBits(sun.Longitude(), longitude) &&
                   sameBits(sun.TimeZone(), timeZone) && sameBits(sun.DateDay(), day));
    }
    return 0;
}
