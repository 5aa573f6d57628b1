#pragma once

#include <optional>

// Date-time values: days since 30 December 1899 00:00 as a double, whose fraction is the time of
// day (0.5 is noon). The count runs straight through the epoch, so -0.75 is 29 December 1899
// 06:00. Years 100 to 9999 of the Gregorian calendar can be written.
namespace vq {

struct CalendarDateTime
{
    int year = 1899;
    int month = 12; // 1 to 12
    int day = 30;   // 1 to the month's length
    int hour = 0;
    int minute = 0;
    int second = 0;

    friend bool operator==(const CalendarDateTime&, const CalendarDateTime&) = default;
};

constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;

bool isLeapYear(int year) noexcept;

// 1 for 1 January, 366 for 31 December of a leap year; no value for an impossible date.
std::optional<int> dayOfYear(int year, int month, int day) noexcept;

// No value for an impossible date or time of day, or a year outside 100 to 9999.
std::optional<double> toDateTimeValue(const CalendarDateTime& when) noexcept;

// Rounded to the nearest second; no value for a non-finite value or one outside the years
// 100 to 9999.
std::optional<CalendarDateTime> fromDateTimeValue(double value) noexcept;

} // namespace vq
