#include "sunrise/cls_sunrise.h"

#include "app/date_time.h"
#include "app/math_error.h"
#include "app/number_text.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <optional>

namespace vq {
namespace {

// Ten decimals on purpose: every published time of this calculator was computed with it.
constexpr double P = 3.1415926535;

double DegToRad(double x)
{
    return (P * x) / 180;
}

double RadToDeg(double x)
{
    return (180 * x) / P;
}

// N is the day of the year, H a whole hour of it. The year counts 365 days even when it has 366.
double FractionalYear(int N, int H)
{
    return ((2 * P) / 365) * ((N - 1) + H / 24.0);
}

double EquationOfTime(double gamma) // minutes
{
    return 229.18 * (0.000075 + 0.001868 * std::cos(gamma) - 0.032077 * std::sin(gamma) -
                     0.014615 * std::cos(2 * gamma) - 0.040849 * std::sin(2 * gamma));
}

double SunDeclination(double gamma) // radians
{
    return 0.006918 - 0.399912 * std::cos(gamma) + 0.070257 * std::sin(gamma) -
           0.006758 * std::cos(2 * gamma) + 0.000907 * std::sin(2 * gamma);
}

// At |x| >= 1 the formula takes the root of a negative number or divides by zero; 0 stands in.
double SafeArcCos(double x)
{
    if (!(std::fabs(x) < 1)) {
        return 0;
    }
    return std::atan(-x / std::sqrt((-x * x) + 1)) + 2 * std::atan(1);
}

// Cosine of the hour angle at which the sun's centre stands 90.833 degrees from the zenith.
double HourAngleCosine(double latitude, double declination)
{
    const double latitudeRad = DegToRad(latitude);
    const double zenith = DegToRad(90.833);
    return std::cos(zenith) / (std::cos(latitudeRad) * std::cos(declination)) -
           std::tan(latitudeRad) * std::tan(declination);
}

double HourAngle(double latitude, double declination, bool rising) // radians
{
    const double omega = SafeArcCos(HourAngleCosine(latitude, declination));
    return rising ? omega : -omega;
}

// Decided from the same cosine that makes the hour angle 0, so the two always agree.
PolarCase polarCaseOf(double latitude, double declination)
{
    const double x = HourAngleCosine(latitude, declination);
    if (std::fabs(x) < 1) {
        return PolarCase::None;
    }
    // Beyond 90 degrees the latitude's cosine turns negative and the sense of x with it.
    const bool sunDown = (x >= 1) == (std::cos(DegToRad(latitude)) > 0);
    return sunDown ? PolarCase::PolarNight : PolarCase::PolarDay;
}

int roundedHour(double hours)
{
    const auto hour = toInt32(hours);
    if (!hour) {
        throw MathError(MathFault::Overflow);
    }
    return *hour;
}

struct UtcEvent
{
    double minutes; // after 00:00 universal time
    PolarCase polarCase;
};

double SolarNoonUTC(int N, double longitude)
{
    const int H = roundedHour(12 + longitude / 15);
    const double E = EquationOfTime(FractionalYear(N, H));
    return 720 + longitude * 4 - E;
}

// The first pass finds the hour of the event, the second recomputes the sun at that hour.
UtcEvent risingOrSettingUTC(int firstPassDay, int N, double latitude, double longitude, bool rising)
{
    const double gamma1 = FractionalYear(firstPassDay, 0);
    const double omega1 = HourAngle(latitude, SunDeclination(gamma1), rising);
    const double t1 = 720 + 4 * (longitude - RadToDeg(omega1)) - EquationOfTime(gamma1);

    const double gamma2 = FractionalYear(N, roundedHour(t1 / 60));
    const double delta2 = SunDeclination(gamma2);
    const double omega2 = HourAngle(latitude, delta2, rising);
    return {720 + 4 * (longitude - RadToDeg(omega2)) - EquationOfTime(gamma2),
            polarCaseOf(latitude, delta2)};
}

UtcEvent SunriseUTC(int N, double latitude, double longitude)
{
    return risingOrSettingUTC(N, N, latitude, longitude, true);
}

// Sunset's first pass starts from the next day's midnight.
UtcEvent SunsetUTC(int N, double latitude, double longitude)
{
    return risingOrSettingUTC(N + 1, N, latitude, longitude, false);
}

std::optional<double> localDateTime(double midnight, double utcMinutes, double zoneHours,
                                    double savingMinutes)
{
    constexpr double kSecondsPerDay = 86400;
    const double seconds = roundHalfEven((utcMinutes - zoneHours * 60 + savingMinutes) * 60);
    const double value = midnight + seconds / kSecondsPerDay;
    if (!fromDateTimeValue(value)) {
        return std::nullopt;
    }
    return value;
}

double todayFromSystemClock()
{
    const std::time_t now = std::time(nullptr);
#ifdef _MSC_VER
#pragma warning(suppress : 4996) // one GUI thread, so the shared buffer is safe
#endif
    if (const std::tm* local = std::localtime(&now)) {
        const auto today =
            toDateTimeValue({local->tm_year + 1900, local->tm_mon + 1, local->tm_mday});
        if (today) {
            return *today;
        }
    }
    // No local time to be had: the universal date is off by a day at most.
    const std::chrono::year_month_day utc{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    return toDateTimeValue({static_cast<int>(utc.year()), static_cast<int>(unsigned{utc.month()}),
                            static_cast<int>(unsigned{utc.day()})})
        .value_or(0);
}

} // namespace

clsSunrise::clsSunrise()
    : m_dateDay(todayFromSystemClock())
{}

bool clsSunrise::CalculateSun() noexcept
{
    // A latitude that is not a number would pass the arc cosine as a polar case at noon.
    if (!std::isfinite(m_latitude) || !std::isfinite(m_longitude) || !std::isfinite(m_timeZone) ||
        !std::isfinite(m_dateDay)) {
        return false;
    }
    double latitude = m_latitude;
    if (latitude >= -90 && latitude < -89.8) {
        latitude = -89.8;
    } else if (latitude > 89.8 && latitude <= 90) {
        latitude = 89.8;
    }
    const double midnight = std::floor(m_dateDay);
    const auto date = fromDateTimeValue(midnight);
    if (!date) {
        return false;
    }
    const int N = *dayOfYear(date->year, date->month, date->day);
    try {
        const UtcEvent rise = SunriseUTC(N, latitude, m_longitude);
        const double noonMinutes = SolarNoonUTC(N, m_longitude);
        const UtcEvent set = SunsetUTC(N, latitude, m_longitude);

        const double savingMinutes = m_daySavings ? 60 : 0;
        const auto sunrise = localDateTime(midnight, rise.minutes, m_timeZone, savingMinutes);
        const auto noon = localDateTime(midnight, noonMinutes, m_timeZone, savingMinutes);
        const auto sunset = localDateTime(midnight, set.minutes, m_timeZone, savingMinutes);
        if (!sunrise || !noon || !sunset) {
            return false;
        }
        m_sunrise = *sunrise;
        m_solarNoon = *noon;
        m_sunset = *sunset;
        m_sunrisePolarCase = rise.polarCase;
        m_sunsetPolarCase = set.polarCase;
        return true;
    } catch (const MathError&) {
        return false;
    }
}

} // namespace vq
