#pragma once
// Local (zone-less) date-times and durations in 100-ns ticks, counted from 0001-01-01 00:00:00
// in the proleptic Gregorian calendar.
//
// Arithmetic never overflows: a result beyond the representable range sticks at MinValue or
// MaxValue (a TimeSpan at the int64 limits), and a non-finite amount adds nothing.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace idletree {

enum class DayOfWeek { Sunday = 0, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

class TimeSpan {
public:
    static constexpr std::int64_t TicksPerMillisecond = 10'000;
    static constexpr std::int64_t TicksPerSecond = 1'000 * TicksPerMillisecond;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : ticks_(ticks) {}
    TimeSpan(int hours, int minutes, int seconds);
    TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0);

    // Rounded to the nearest tick.
    static TimeSpan FromDays(double days);
    static TimeSpan FromHours(double hours);
    static TimeSpan FromMinutes(double minutes);
    static TimeSpan FromSeconds(double seconds);
    static TimeSpan FromMilliseconds(double milliseconds);
    static constexpr TimeSpan FromTicks(std::int64_t ticks) { return TimeSpan(ticks); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    // Components truncate toward zero, so a negative span has negative components.
    int Days() const;
    int Hours() const;
    int Minutes() const;
    int Seconds() const;
    int Milliseconds() const;
    double TotalDays() const;
    double TotalHours() const;
    double TotalMinutes() const;
    double TotalSeconds() const;
    double TotalMilliseconds() const;

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;
    TimeSpan& operator+=(TimeSpan other) { return *this = *this + other; }
    TimeSpan& operator-=(TimeSpan other) { return *this = *this - other; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t ticks_ = 0;
};

class DateTime {
public:
    static constexpr std::int64_t MaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    // 0001-01-01 00:00:00.
    constexpr DateTime() = default;
    // Throws std::out_of_range for a date or time that does not exist (2026-02-30, hour 24, year 0).
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0);

    // Clamped into [MinValue, MaxValue].
    static DateTime FromTicks(std::int64_t ticks);
    // An empty result when the parts do not form a date-time.
    static std::optional<DateTime> TryCreate(int year, int month, int day, int hour = 0, int minute = 0,
                                             int second = 0, int millisecond = 0);
    static DateTime MinValue() { return DateTime(); }
    static DateTime MaxValue() { return FromTicks(MaxTicks); }

    constexpr std::int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    idletree::DayOfWeek DayOfWeek() const;
    int DayOfYear() const;
    // Midnight of the same day.
    DateTime Date() const;
    // The time since midnight.
    TimeSpan TimeOfDay() const;

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    // Keeps the time of day; a day past the end of the target month becomes its last day.
    DateTime AddYears(int years) const;
    DateTime AddMonths(int months) const;
    // Rounded to the nearest tick.
    DateTime AddDays(double days) const;
    DateTime AddHours(double hours) const;
    DateTime AddMinutes(double minutes) const;
    DateTime AddSeconds(double seconds) const;
    DateTime AddMilliseconds(double milliseconds) const;
    DateTime AddTicks(std::int64_t ticks) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.Ticks()); }

    DateTime operator+(TimeSpan span) const { return Add(span); }
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(DateTime other) const { return TimeSpan(ticks_ - other.ticks_); }
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }

    constexpr auto operator<=>(const DateTime&) const = default;

    // Custom patterns as on the platform the game came from, invariant culture:
    //   yyyy yy y  year (4 digits, last 2, last 2 unpadded)   MMMM MMM MM M  month name/short/number
    //   dddd ddd dd d  weekday name/short, day of month      HH H hh h  hour (24 h, 12 h)
    //   mm m  minute    ss s  second    f..fffffff  fraction of a second    tt t  AM/PM
    //   'text' "text" \c  literal text; any other character is copied as it is.
    // A one-character pattern is a standard one: d D f F g G s t T M m y Y (e.g. "F" gives
    // "Tuesday, 22 December 2026 21:58:24").
    std::string ToString(std::string_view pattern) const;

    // YYYY-MM-DDTHH:MM:SS, seconds truncated.
    std::string ToIso() const;
    // Exactly YYYY-MM-DDTHH:MM:SS with a date and time that exist. An empty result and a message
    // in `error` otherwise.
    static std::optional<DateTime> TryParseIso(std::string_view text, std::string& error);
    // As TryParseIso; throws std::invalid_argument with the message.
    static DateTime ParseIso(std::string_view text);

private:
    constexpr explicit DateTime(std::int64_t ticks, int) : ticks_(ticks) {}
    std::int64_t ticks_ = 0;
};

// The English names of the invariant culture.
std::string_view DayOfWeekName(DayOfWeek day);
std::string_view MonthName(int month);

}  // namespace idletree
