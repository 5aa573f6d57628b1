/*
 * Converts between a calendar date with a time of day and a serial day value counted from 30
 * December 1899, with the fraction of a day holding the time. Both directions pass through a count
 * of days from 1 January 1970: daysFromCivil builds it and civilFromDays undoes it. The serial
 * origin is fixed at compile time as kEpochDays. Invalid dates, out-of-range fields and results
 * outside kFirstYear to kLastYear give nullopt instead of a value.
 */
#include "app/date_time.h"

#include <cmath>
#include <cstdint>

namespace vq {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

int daysInMonth(int year, int month)
{
    constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12 to index the table; isValidDate tests that before it calls this.
    return month == 2 && isLeapYear(year) ? 29 : kLengths[month - 1];
}

bool isValidDate(int year, int month, int day)
{
    return month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

// Days from 1 January 1970 in the proleptic Gregorian calendar (the well-known era algorithm,
// exact for any year).
constexpr std::int64_t daysFromCivil(std::int64_t year, int month, int day)
{
    // Years are counted from March so that the leap day falls last; 15 February 2000 is counted in
    // year 1999.
    year -= month <= 2 ? 1 : 0;
    // Rounds the era down for negative years, so year -1 falls in era -1 rather than 0.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    const std::int64_t dayOfYearFromMarch =
        (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra =
        yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYearFromMarch;
    return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(std::int64_t days, int& year, int& month, int& day)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    const std::int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYearFromMarch =
        dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t monthFromMarch = (5 * dayOfYearFromMarch + 2) / 153;
    day = static_cast<int>(dayOfYearFromMarch - (153 * monthFromMarch + 2) / 5 + 1);
    month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// The serial origin as a day count from 1970; it is negative, and a date's serial day is its count
// minus this.
constexpr std::int64_t kEpochDays = daysFromCivil(1899, 12, 30);

} // namespace

bool isLeapYear(int year) noexcept
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

std::optional<int> dayOfYear(int year, int month, int day) noexcept
{
    if (!isValidDate(year, month, day)) {
        return std::nullopt;
    }
    // For 1 March 2024 the difference is 60 days, giving 61.
    return static_cast<int>(daysFromCivil(year, month, day) - daysFromCivil(year, 1, 1)) + 1;
}

std::optional<double> toDateTimeValue(const CalendarDateTime& when) noexcept
{
    if (when.year < kFirstYear || when.year > kLastYear ||
        !isValidDate(when.year, when.month, when.day) || when.hour < 0 || when.hour > 23 ||
        when.minute < 0 || when.minute > 59 || when.second < 0 || when.second > 59) {
        return std::nullopt;
    }
    const auto days =
        static_cast<double>(daysFromCivil(when.year, when.month, when.day) - kEpochDays);
    const int seconds = (when.hour * 60 + when.minute) * 60 + when.second;
    // For 18:00:00, 64800 seconds over 86400 adds 0.75.
    return days + static_cast<double>(seconds) / kSecondsPerDay;
}

std::optional<CalendarDateTime> fromDateTimeValue(double value) noexcept
{
    // Beyond this the calendar range is left far behind, and the seconds still fit an int64.
    constexpr double kLimit = 1e7;
    if (!std::isfinite(value) || std::fabs(value) > kLimit) {
        return std::nullopt;
    }
    // Rounding to whole seconds first makes 0.9999999 read as the next midnight rather than
    // 23:59:59.
    const auto totalSeconds = static_cast<std::int64_t>(std::llround(value * kSecondsPerDay));
    std::int64_t days = totalSeconds / kSecondsPerDay;
    std::int64_t secondOfDay = totalSeconds % kSecondsPerDay;
    // Division truncates toward zero, so -0.25 gives 0 days and -21600 seconds; moving one day
    // back makes it 29 December 1899, 18:00.
    if (secondOfDay < 0) {
        secondOfDay += kSecondsPerDay;
        --days;
    }
    CalendarDateTime when;
    civilFromDays(days + kEpochDays, when.year, when.month, when.day);
    // The limit above is only loose, so the year range is checked on the converted date.
    if (when.year < kFirstYear || when.year > kLastYear) {
        return std::nullopt;
    }
    when.hour = static_cast<int>(secondOfDay / 3600);
    when.minute = static_cast<int>(secondOfDay / 60 % 60);
    when.second = static_cast<int>(secondOfDay % 60);
    return when;
}

} // namespace vq
