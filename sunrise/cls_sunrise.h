#pragma once

// Local clock times of sunrise, solar noon and sunset for one place and one calendar day. Days
// and results are date-time values (app/date_time.h).
namespace vq {

// Whether the sun crosses the horizon for an event on the day. When it stays up (polar day) or
// down (polar night) the event's time still comes out, at or within seconds of solar noon.
enum class PolarCase { None, PolarDay, PolarNight };

class clsSunrise
{
public:
    clsSunrise(); // DateDay starts as today's local date at 00:00

    // Hours by which the zone's standard time lies behind universal time: west positive, so
    // UTC+5:30 is -5.5. The fraction counts, as minutes.
    double TimeZone() const noexcept { return m_timeZone; }
    void SetTimeZone(double nNew) noexcept { m_timeZone = nNew; }
    bool DaySavings() const noexcept { return m_daySavings; } // adds 60 minutes
    void SetDaySavings(bool bNew) noexcept { m_daySavings = bNew; }
    double Longitude() const noexcept { return m_longitude; } // degrees, west positive
    void SetLongitude(double nNew) noexcept { m_longitude = nNew; }
    double Latitude() const noexcept { return m_latitude; } // degrees, north positive
    void SetLatitude(double nNew) noexcept { m_latitude = nNew; }
    double DateDay() const noexcept { return m_dateDay; } // only its calendar day counts
    void SetDateDay(double dateNew) noexcept { m_dateDay = dateNew; }

    // Whole seconds; an event may fall on the day before or after DateDay.
    double Sunrise() const noexcept { return m_sunrise; }
    double SolarNoon() const noexcept { return m_solarNoon; }
    double sunset() const noexcept { return m_sunset; }
    PolarCase sunrisePolarCase() const noexcept { return m_sunrisePolarCase; }
    PolarCase sunsetPolarCase() const noexcept { return m_sunsetPolarCase; }

    // Overwrites the three results and both polar cases. Gives false and leaves all of them as
    // they were when the inputs cannot give representable results: an input that is infinite or
    // not a number, a DateDay outside the years 100 to 9999, a longitude so large that the hour
    // of an event overflows, or an event outside the years 100 to 9999.
    bool CalculateSun() noexcept;

private:
    double m_timeZone = 0;
    bool m_daySavings = false;
    double m_longitude = 0;
    double m_latitude = 0;
    double m_dateDay = 0;
    double m_sunrise = 0;
    double m_sunset = 0;
    double m_solarNoon = 0;
    PolarCase m_sunrisePolarCase = PolarCase::None;
    PolarCase m_sunsetPolarCase = PolarCase::None;
};

} // namespace vq
