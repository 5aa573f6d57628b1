/*
 * Checks clsSunrise. It takes latitude, longitude, time zone, date and a day-savings flag through
 * setters. CalculateSun then yields sunrise, solar noon and sunset as date-time values, plus a
 * polar flag for sunrise and one for sunset. Expected times are compared to the second after
 * conversion to calendar fields. Further tests fix how zone and day savings shift each result, how
 * the day of the year is counted, and which inputs make CalculateSun return false while the
 * earlier results stay. A last test fixes what a new instance holds.
 */
#include "app/date_time.h"
#include "sunrise/cls_sunrise.h"

#include <array>
#include <cmath>
#include <ctime>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string_view>

namespace vq {
// Google Test calls this to print a CalendarDateTime in failure messages; it sits in namespace vq
// so that argument-dependent lookup finds it.
void PrintTo(const CalendarDateTime& when, std::ostream* os)
{
    *os << when.year << '-' << when.month << '-' << when.day << ' ' << when.hour << ':'
        << when.minute << ':' << when.second;
}
} // namespace vq

namespace {

using vq::CalendarDateTime;
using vq::clsSunrise;
using vq::PolarCase;

// Longitude and time zone count positive to the west: New York is 74 with zone 5, and the default
// zone -2 is two hours ahead of UTC.
struct Place
{
    double latitude, longitude, timeZone;
    bool daySavings;
};

constexpr Place kDefaults{30.05, -31.25, -2, true};
constexpr Place kNewYork{40.71, 74, 5, false};
constexpr Place kArctic{80, -15, -1, false};
// Zone 0 without day savings gives results in UTC, which the shift test uses as its baseline.
constexpr Place kSydneyUtc{-33.87, -151.21, 0, false};
constexpr Place kNewDelhiUtc{28.61, -77.21, 0, false};
// The default place twenty hours west of its zone: the last day's sunset falls after its end.
constexpr Place kLateZone{30.05, -31.25, -20, true};

// value() assumes the date is valid, which holds for every date used here.
double dateValue(int year, int month, int day, int hour = 0)
{
    return vq::toDateTimeValue({year, month, day, hour}).value();
}

// All five inputs are set each time, so nothing carries over from an earlier place or date.
void setInputs(clsSunrise& sun, const Place& place, double dateDay)
{
    sun.SetLatitude(place.latitude);
    sun.SetLongitude(place.longitude);
    sun.SetTimeZone(place.timeZone);
    sun.SetDateDay(dateDay);
    sun.SetDaySavings(place.daySavings);
}

// A failed conversion gives an all-zero date, which matches no expected row and so shows up as a
// mismatch.
CalendarDateTime calendar(double value)
{
    return vq::fromDateTimeValue(value).value_or(CalendarDateTime{0, 0, 0});
}

struct Case
{
    std::string_view name;
    Place place;
    double dateDay;
    CalendarDateTime sunrise, noon, sunset;
    PolarCase sunriseCase = PolarCase::None, sunsetCase = PolarCase::None;
};

TEST(clsSunrise, GivesLocalTimesToTheSecondAndFlagsPolarEvents)
{
    // On a polar day or night, all three times equal solar noon. Latitudes beyond ±89.8 are
    // computed as ±89.8, and 100 folds across the pole to 80. In UTC, Sydney's sunrise falls on
    // the previous calendar day.
    const Case cases[] = {
        {"defaults",
         kDefaults,
         dateValue(2006, 5, 13),
         {2006, 5, 13, 6, 2, 49},
         {2006, 5, 13, 12, 51, 5},
         {2006, 5, 13, 19, 39, 43}},
        {"time of day ignored",
         kDefaults,
         dateValue(2006, 5, 13, 23),
         {2006, 5, 13, 6, 2, 49},
         {2006, 5, 13, 12, 51, 5},
         {2006, 5, 13, 19, 39, 43}},
        {"New York",
         kNewYork,
         dateValue(2006, 12, 21),
         {2006, 12, 21, 7, 15, 43},
         {2006, 12, 21, 11, 54, 10},
         {2006, 12, 21, 16, 32, 36}},
        {"polar night",
         kArctic,
         dateValue(2006, 12, 21),
         {2006, 12, 21, 11, 58, 3},
         {2006, 12, 21, 11, 58, 3},
         {2006, 12, 21, 11, 58, 3},
         PolarCase::PolarNight,
         PolarCase::PolarNight},
        {"polar day",
         kArctic,
         dateValue(2006, 6, 21),
         {2006, 6, 21, 12, 1, 26},
         {2006, 6, 21, 12, 1, 26},
         {2006, 6, 21, 12, 1, 26},
         PolarCase::PolarDay,
         PolarCase::PolarDay},
        {"polar night ends before sunset",
         {89.8, -15, -1, false},
         dateValue(2006, 3, 18),
         {2006, 3, 18, 12, 8, 38},
         {2006, 3, 18, 12, 8, 38},
         {2006, 3, 18, 12, 32, 49},
         PolarCase::PolarNight,
         PolarCase::None},
        {"polar day begins after sunrise",
         {-89.8, -15, -1, false},
         dateValue(2006, 9, 22),
         {2006, 9, 22, 0, 43, 40},
         {2006, 9, 22, 11, 52, 33},
         {2006, 9, 22, 11, 52, 33},
         PolarCase::None,
         PolarCase::PolarDay},
        // Unclamped, these latitudes would keep the sun below the horizon all day.
        {"90 computed as 89.8",
         {90, -15, -1, false},
         dateValue(2006, 3, 19),
         {2006, 3, 19, 5, 25, 53},
         {2006, 3, 19, 12, 8, 20},
         {2006, 3, 19, 20, 37, 21}},
        {"89.9 computed as 89.8",
         {89.9, -15, -1, false},
         dateValue(2006, 3, 19),
         {2006, 3, 19, 5, 25, 53},
         {2006, 3, 19, 12, 8, 20},
         {2006, 3, 19, 20, 37, 21}},
        {"-90 computed as -89.8",
         {-90, -15, -1, false},
         dateValue(2006, 9, 21),
         {2006, 9, 21, 6, 16, 14},
         {2006, 9, 21, 11, 52, 56},
         {2006, 9, 21, 21, 29, 1}},
        {"100 is 80 across the pole",
         {100, -15, -1, false},
         dateValue(2006, 6, 21),
         {2006, 6, 21, 12, 1, 26},
         {2006, 6, 21, 12, 1, 26},
         {2006, 6, 21, 12, 1, 26},
         PolarCase::PolarDay,
         PolarCase::PolarDay},
        {"sunrise the day before",
         kSydneyUtc,
         dateValue(2006, 1, 1),
         {2005, 12, 31, 18, 47, 28},
         {2006, 1, 1, 1, 58, 6},
         {2006, 1, 1, 9, 8, 36}},
        {"Sydney local",
         {-33.87, -151.21, -10, false},
         dateValue(2006, 1, 1),
         {2006, 1, 1, 4, 47, 28},
         {2006, 1, 1, 11, 58, 6},
         {2006, 1, 1, 19, 8, 36}},
    };
    // One instance throughout, so no row can pass on what the row before left behind.
    clsSunrise sun;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        setInputs(sun, row.place, row.dateDay);
        // A failed calculation stops the test, because the times checked next would be stale.
        ASSERT_TRUE(sun.CalculateSun());
        EXPECT_EQ(calendar(sun.Sunrise()), row.sunrise);
        EXPECT_EQ(calendar(sun.SolarNoon()), row.noon);
        EXPECT_EQ(calendar(sun.sunset()), row.sunset);
        EXPECT_EQ(sun.sunrisePolarCase(), row.sunriseCase);
        EXPECT_EQ(sun.sunsetPolarCase(), row.sunsetCase);
    }
}

TEST(clsSunrise, LeavesItsInputsAsSet)
{
    clsSunrise sun;
    const Place pole{90, -15.5, -5.75, true};
    setInputs(sun, pole, dateValue(2006, 3, 19, 18));
    ASSERT_TRUE(sun.CalculateSun());
    EXPECT_EQ(sun.Latitude(), 90);
    EXPECT_EQ(sun.Longitude(), -15.5);
    EXPECT_EQ(sun.TimeZone(), -5.75);
    EXPECT_TRUE(sun.DaySavings());
    EXPECT_EQ(sun.DateDay(), dateValue(2006, 3, 19, 18));
}

TEST(clsSunrise, ShiftsEveryResultByTheZoneItsFractionAndDaySavings)
{
    struct Shift
    {
        double timeZone;
        bool daySavings;
        long long seconds;
    };
    // Each shift is minus the zone in hours plus one hour for day savings. For example, zone -5.5
    // with savings gives 5.5 × 3600 + 3600 = 23400 seconds.
    const Shift shifts[] = {{1, false, -3600},    {0, true, 3600},       {-5, false, 18000},
                            {-5.5, false, 19800}, {-5.75, false, 20700}, {-6, false, 21600},
                            {-5.5, true, 23400}};
    clsSunrise utc;
    setInputs(utc, kNewDelhiUtc, dateValue(2006, 5, 13));
    ASSERT_TRUE(utc.CalculateSun());
    for (const auto& [timeZone, daySavings, seconds] : shifts) {
        SCOPED_TRACE(testing::Message() << timeZone << (daySavings ? " saving" : ""));
        clsSunrise sun;
        setInputs(sun, {kNewDelhiUtc.latitude, kNewDelhiUtc.longitude, timeZone, daySavings},
                  dateValue(2006, 5, 13));
        ASSERT_TRUE(sun.CalculateSun());
        // Differences in days are turned into whole seconds, so the rounding error of doubles is
        // ignored.
        EXPECT_EQ(std::llround((sun.Sunrise() - utc.Sunrise()) * 86400), seconds);
        EXPECT_EQ(std::llround((sun.SolarNoon() - utc.SolarNoon()) * 86400), seconds);
        EXPECT_EQ(std::llround((sun.sunset() - utc.sunset()) * 86400), seconds);
    }
}

// Days that share a day of the year give the same clock times, and the year always counts 365
// days, so 31 December of a leap year (day 366) repeats 1 January (day 1).
TEST(clsSunrise, CountsTheDayOfTheYearInTheGregorianCalendar)
{
    struct Pair
    {
        double first, second;
        bool same;
    };
    // 2008 is a leap year, so 1 March is day 61, like 2 March 2007; 2000 is a leap year too. 2100
    // is not, so its 1 March is day 60, like that of 2101. 31 December 2007 is day 365, which
    // differs from day 1.
    const Pair pairs[] = {
        {dateValue(2008, 12, 31), dateValue(2009, 1, 1), true},
        {dateValue(2007, 12, 31), dateValue(2008, 1, 1), false},
        {dateValue(2008, 3, 1), dateValue(2007, 3, 2), true},
        {dateValue(2000, 3, 1), dateValue(2001, 3, 2), true},
        {dateValue(2100, 3, 1), dateValue(2101, 3, 1), true},
    };
    const auto clockTimes = [](double dateDay) {
        clsSunrise sun;
        setInputs(sun, kDefaults, dateDay);
        EXPECT_TRUE(sun.CalculateSun());
        // Subtracting the date leaves only the time of day, so equal arrays mean the same
        // day-of-year computation.
        return std::array{sun.Sunrise() - dateDay, sun.SolarNoon() - dateDay,
                          sun.sunset() - dateDay};
    };
    for (const auto& [first, second, same] : pairs) {
        SCOPED_TRACE(testing::Message() << calendar(first).year << "-" << calendar(first).month);
        EXPECT_EQ(clockTimes(first) == clockTimes(second), same);
    }
}

TEST(clsSunrise, RefusesUnrepresentableValuesAndKeepsItsResults)
{
    struct Input
    {
        std::string_view name;
        void (*set)(clsSunrise&);
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // Each entry changes one input, or one full set of inputs, so that CalculateSun must return
    // false; the name gives the reason.
    const Input refused[] = {
        {"hour beyond int32", [](clsSunrise& s) { s.SetLongitude(1e11); }},
        {"longitude past year 9999", [](clsSunrise& s) { s.SetLongitude(1e10); }},
        {"longitude before year 100", [](clsSunrise& s) { s.SetLongitude(-1e10); }},
        {"huge time zone", [](clsSunrise& s) { s.SetTimeZone(1e9); }},
        {"time zone minutes overflow", [](clsSunrise& s) { s.SetTimeZone(-1e308); }},
        {"latitude NaN", [](clsSunrise& s) { s.SetLatitude(kNaN); }},
        {"latitude infinite", [](clsSunrise& s) { s.SetLatitude(-kInf); }},
        {"longitude NaN", [](clsSunrise& s) { s.SetLongitude(kNaN); }},
        {"time zone NaN", [](clsSunrise& s) { s.SetTimeZone(kNaN); }},
        {"date NaN", [](clsSunrise& s) { s.SetDateDay(kNaN); }},
        {"date infinite", [](clsSunrise& s) { s.SetDateDay(kInf); }},
        {"date before year 100", [](clsSunrise& s) { s.SetDateDay(dateValue(100, 1, 1) - 1); }},
        {"sunrise before year 100",
         [](clsSunrise& s) { setInputs(s, kSydneyUtc, dateValue(100, 1, 1)); }},
        {"sunset after year 9999",
         [](clsSunrise& s) { setInputs(s, kLateZone, dateValue(9999, 12, 31)); }},
    };
    for (const Input& input : refused) {
        SCOPED_TRACE(input.name);
        clsSunrise sun;
        setInputs(sun, kArctic, dateValue(2006, 6, 21));
        ASSERT_TRUE(sun.CalculateSun());
        // The copy records the results of the successful Arctic midsummer calculation, which a
        // refused calculation must leave as they are.
        const clsSunrise before = sun;
        input.set(sun);
        EXPECT_FALSE(sun.CalculateSun());
        EXPECT_EQ(sun.Sunrise(), before.Sunrise());
        EXPECT_EQ(sun.SolarNoon(), before.SolarNoon());
        EXPECT_EQ(sun.sunset(), before.sunset());
        // The polar flags stay PolarDay from that earlier calculation.
        EXPECT_EQ(sun.sunrisePolarCase(), PolarCase::PolarDay);
        EXPECT_EQ(sun.sunsetPolarCase(), PolarCase::PolarDay);
    }

    // These sit just inside the limits: the first and last days accepted, and a longitude ten
    // times smaller than the refused 1e10.
    const Input accepted[] = {
        {"first day", [](clsSunrise& s) { setInputs(s, kDefaults, dateValue(100, 1, 1)); }},
        {"last day", [](clsSunrise& s) { setInputs(s, kDefaults, dateValue(9999, 12, 31)); }},
        {"huge latitude", [](clsSunrise& s) { s.SetLatitude(1e300); }},
        {"longitude centuries ahead", [](clsSunrise& s) { s.SetLongitude(1e9); }},
    };
    for (const Input& input : accepted) {
        SCOPED_TRACE(input.name);
        clsSunrise sun;
        setInputs(sun, kArctic, dateValue(2006, 6, 21));
        input.set(sun);
        EXPECT_TRUE(sun.CalculateSun());
    }
}

TEST(clsSunrise, StartsOnTodaysLocalDateWithEverythingElseZero)
{
    // Builds local midnight of today's date in the same form the constructor is expected to use.
    const auto localToday = [] {
        const std::time_t now = std::time(nullptr);
        const std::tm local = *std::localtime(&now);
        return dateValue(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    };
    const double before = localToday();
    const clsSunrise sun;
    // Reading the date on both sides of construction detects a change of day, which would make the
    // comparison meaningless.
    if (localToday() != before) {
        GTEST_SKIP() << "midnight passed while the instance was made";
    }
    EXPECT_EQ(sun.DateDay(), before);
    EXPECT_EQ(sun.Latitude(), 0);
    EXPECT_EQ(sun.Longitude(), 0);
    EXPECT_EQ(sun.TimeZone(), 0);
    EXPECT_FALSE(sun.DaySavings());
    EXPECT_EQ(sun.Sunrise(), 0);
    EXPECT_EQ(sun.SolarNoon(), 0);
    EXPECT_EQ(sun.sunset(), 0);
    EXPECT_EQ(sun.sunrisePolarCase(), PolarCase::None);
    EXPECT_EQ(sun.sunsetPolarCase(), PolarCase::None);
}

} // namespace
