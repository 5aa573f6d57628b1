/*
 * Checks, in both directions, the conversion between calendar dates with times and a number whose
 * whole part counts days from 30 December 1899 and whose fraction is the time of day, together
 * with rounding, range limits and day-of-year counts.
 */
#include "app/date_time.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using vq::CalendarDateTime;
using vq::fromDateTimeValue;
using vq::toDateTimeValue;

// Each case must convert both ways: 31 December 1899 at 12:00 is one day plus half a day, 1.5, and
// 29 December 1899 at 06:00 is day −1 plus a quarter day, −0.75.
TEST(DateTimeValue, CountsDaysFromTheEpochWithTheTimeAsFraction)
{
    const struct
    {
        CalendarDateTime when;
        double value;
    } cases[] = {
        {{1899, 12, 30}, 0},
        {{1899, 12, 31, 12, 0, 0}, 1.5},
        {{1900, 1, 1}, 2},
        {{1900, 3, 1}, 61}, // 1900 is no leap year
        {{2006, 5, 13}, 38850},
        {{2006, 5, 13, 18, 0, 0}, 38850.75},
        {{1899, 12, 29, 6, 0, 0}, -0.75},
        {{1601, 1, 1}, -109205},
        {{100, 1, 1}, -657434},
        {{9999, 12, 31}, 2958465},
    };
    for (const auto& [when, value] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(toDateTimeValue(when), value);
        EXPECT_EQ(fromDateTimeValue(value), when);
    }
}

TEST(DateTimeValue, RoundsToTheSecondAndRefusesWhatItCannotWrite)
{
    const CalendarDateTime almostMidnight{2006, 5, 13, 23, 59, 59};
    // 86399.4 seconds rounds to 86399, which is 23:59:59; 86399.6 rounds to 86400, which rolls
    // over into the next day.
    EXPECT_EQ(fromDateTimeValue(38850 + 86399.4 / 86400), almostMidnight);
    const CalendarDateTime nextDay{2006, 5, 14};
    EXPECT_EQ(fromDateTimeValue(38850 + 86399.6 / 86400), nextDay);

    // Values outside years 100 to 9999, huge or NaN values, impossible dates and hour 24 all give
    // nullopt.
    EXPECT_EQ(fromDateTimeValue(2958466), std::nullopt); // year 10000
    EXPECT_EQ(fromDateTimeValue(-657435), std::nullopt); // year 99
    EXPECT_EQ(fromDateTimeValue(1e300), std::nullopt);
    EXPECT_EQ(fromDateTimeValue(std::numeric_limits<double>::quiet_NaN()), std::nullopt);

    EXPECT_EQ(toDateTimeValue({2006, 2, 29}), std::nullopt);
    EXPECT_EQ(toDateTimeValue({10000, 1, 1}), std::nullopt);
    EXPECT_EQ(toDateTimeValue({2006, 5, 13, 24, 0, 0}), std::nullopt);
}

TEST(DayOfYear, CountsLeapDays)
{
    EXPECT_EQ(vq::dayOfYear(2006, 1, 1), 1);
    EXPECT_EQ(vq::dayOfYear(2006, 5, 13), 133);
    EXPECT_EQ(vq::dayOfYear(2006, 12, 21), 355);
    EXPECT_EQ(vq::dayOfYear(2008, 12, 31), 366);
    EXPECT_EQ(vq::dayOfYear(2000, 3, 1), 61);
    // 1900 is no leap year, so 1 March is day 60; in 2000 it is day 61.
    EXPECT_EQ(vq::dayOfYear(1900, 3, 1), 60);
    EXPECT_EQ(vq::dayOfYear(2007, 2, 29), std::nullopt);
}

} // namespace
