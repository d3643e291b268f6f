/*
 * Pins down DateTime and TimeSpan, which both count ticks of 100 nanoseconds, DateTime from the
 * start of year 1. Calendar parts are validated on the way in, while arithmetic is clamped to the
 * ends of the range instead of overflowing or throwing. Text goes out through ToString and ToIso
 * and comes back through the throwing or the non-throwing ISO parser. The tests share no state and
 * can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "platform/DateTime.h"

using namespace idletree;

TEST(DateTime, TicksAndComponents) {
    EXPECT_EQ(DateTime().Ticks(), 0);
    // 719,162 days lie between the start of year 1 and this date, at 864,000,000,000 ticks each.
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), 621'355'968'000'000'000);
    // 999 ms plus 9,999 ticks is the last tick of a second, so one more would leave year 9999.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9'999).Ticks(), DateTime::MaxTicks);

    const DateTime t(2024, 2, 29, 21, 58, 24, 123);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 2);
    EXPECT_EQ(t.Day(), 29);
    EXPECT_EQ(t.Hour(), 21);
    EXPECT_EQ(t.Minute(), 58);
    EXPECT_EQ(t.Second(), 24);
    EXPECT_EQ(t.Millisecond(), 123);
    EXPECT_EQ(t.DayOfYear(), 60);
    EXPECT_EQ(t.Date(), DateTime(2024, 2, 29));
    EXPECT_EQ(t.TimeOfDay(), TimeSpan(0, 21, 58, 24, 123));

    // Weekdays follow from the day count: 719,162 leaves 3 when divided by 7, and Monday plus 3 is
    // Thursday.
    EXPECT_EQ(DateTime().DayOfWeek(), DayOfWeek::Monday);
    EXPECT_EQ(DateTime(1970, 1, 1).DayOfWeek(), DayOfWeek::Thursday);
    EXPECT_EQ(DateTime(2026, 12, 22).DayOfWeek(), DayOfWeek::Tuesday);
    EXPECT_EQ(DateTime(2000, 2, 27).AddDays(2).Day(), 29);  // 2000 is a leap year, 1900 is not
    EXPECT_EQ(DateTime(1900, 2, 28).AddDays(1).Month(), 3);
}

TEST(DateTime, ImpossiblePartsAreRefused) {
    // The constructor throws where TryCreate reports failure by its result. Hour 24 is refused,
    // not carried into the next day.
    EXPECT_THROW(DateTime(2026, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime(0, 1, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 13, 1), std::out_of_range);
    EXPECT_THROW(DateTime(2026, 1, 1, 24, 0, 0), std::out_of_range);
    EXPECT_FALSE(DateTime::TryCreate(2026, 4, 31));
    EXPECT_TRUE(DateTime::TryCreate(2028, 2, 29));
}

TEST(DateTime, AddMonthsClampsTheDayToTheMonth) {
    struct Case {
        DateTime from;
        int months;
        DateTime want;
    };
    // The day is cut to the length of the target month, not carried over: 31 January plus 1 month
    // gives 29 February in 2024 and 28 February in 2023. The time of day is kept. Negative counts
    // cross years: January 2024 less 13 months is December 2022.
    const Case cases[] = {
        {DateTime(2024, 1, 31, 10, 30, 0), 1, DateTime(2024, 2, 29, 10, 30, 0)},
        {DateTime(2023, 1, 31), 1, DateTime(2023, 2, 28)},
        {DateTime(2024, 3, 31), -1, DateTime(2024, 2, 29)},
        {DateTime(2024, 5, 31), 1, DateTime(2024, 6, 30)},
        {DateTime(2024, 11, 15), 3, DateTime(2025, 2, 15)},
        {DateTime(2024, 1, 15), -13, DateTime(2022, 12, 15)},
        {DateTime(2024, 8, 31), 0, DateTime(2024, 8, 31)},
    };
    for (const auto& c : cases) EXPECT_EQ(c.from.AddMonths(c.months), c.want) << c.from.ToIso() << " + " << c.months;

    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(4), DateTime(2028, 2, 29));
}

TEST(DateTime, ArithmeticSticksAtTheCalendarEnds) {
    const DateTime t(2026, 6, 1);
    EXPECT_EQ(t.AddYears(9000), DateTime::MaxValue());
    EXPECT_EQ(t.AddYears(-3000), DateTime::MinValue());
    EXPECT_EQ(t.AddMonths(std::numeric_limits<int>::min()), DateTime::MinValue());
    // The largest int times 12 months no longer fits in an int, so the sum has to be clamped
    // without passing through that product.
    EXPECT_EQ(t.AddYears(std::numeric_limits<int>::max()), DateTime::MaxValue());
    EXPECT_EQ(t.AddSeconds(1e300), DateTime::MaxValue());
    EXPECT_EQ(t.AddDays(-1e300), DateTime::MinValue());
    // NaN has no direction to clamp towards, so it adds nothing.
    EXPECT_EQ(t.AddSeconds(std::numeric_limits<double>::quiet_NaN()), t);
    EXPECT_EQ(DateTime::MaxValue() + TimeSpan::FromDays(1), DateTime::MaxValue());
    // The smallest int64 has no positive counterpart, so this cannot be worked out by plain
    // negation; the result still has to end at the top.
    EXPECT_EQ(t - TimeSpan(std::numeric_limits<std::int64_t>::min()), DateTime::MaxValue());
    EXPECT_EQ(DateTime::FromTicks(-5), DateTime::MinValue());
    EXPECT_EQ(TimeSpan(std::numeric_limits<std::int64_t>::max()) + TimeSpan(1),
              TimeSpan(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(-TimeSpan(std::numeric_limits<std::int64_t>::min()), TimeSpan(std::numeric_limits<std::int64_t>::max()));
}

TEST(DateTime, FractionalAddsRoundToTheTick) {
    const DateTime t(2026, 1, 1);
    // 0.02 has no exact double, so the tick count is rounded to 200,000 and not left to fall one
    // short.
    EXPECT_EQ((t.AddSeconds(0.02) - t).Ticks(), 200'000);
    EXPECT_EQ((t.AddMilliseconds(1.5) - t).Ticks(), 15'000);
    EXPECT_EQ(t.AddHours(36), DateTime(2026, 1, 2, 12, 0, 0));
    EXPECT_EQ(t.AddMinutes(-1), DateTime(2025, 12, 31, 23, 59, 0));
    EXPECT_EQ(t + TimeSpan::FromHours(1.5), DateTime(2026, 1, 1, 1, 30, 0));
    EXPECT_EQ(t - TimeSpan::FromDays(1), DateTime(2025, 12, 31));
}

TEST(TimeSpan, ComponentsAndTotals) {
    // One day, 3 h, 4 min and 5.5 s: 86,400 + 10,800 + 240 + 5.5 = 97,445.5 seconds. Days to
    // Milliseconds give the separate parts, the Total methods the whole span in one unit.
    const TimeSpan span = DateTime(2026, 3, 2, 3, 4, 5, 500) - DateTime(2026, 3, 1);
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 3);
    EXPECT_EQ(span.Minutes(), 4);
    EXPECT_EQ(span.Seconds(), 5);
    EXPECT_EQ(span.Milliseconds(), 500);
    EXPECT_DOUBLE_EQ(span.TotalSeconds(), 97'445.5);
    EXPECT_DOUBLE_EQ(span.TotalMilliseconds(), 97'445'500.0);
    EXPECT_DOUBLE_EQ(span.TotalMinutes(), 97'445.5 / 60);
    EXPECT_DOUBLE_EQ(span.TotalHours(), 97'445.5 / 3600);
    EXPECT_DOUBLE_EQ(span.TotalDays(), 97'445.5 / 86'400);
    EXPECT_EQ(span.Ticks(), 974'455'000'000);

    // Backwards: components truncate toward zero and carry the sign.
    const TimeSpan back = -span;
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Hours(), -3);
    EXPECT_EQ(back.Seconds(), -5);
    EXPECT_DOUBLE_EQ(back.TotalSeconds(), -97'445.5);

    EXPECT_EQ(TimeSpan::FromSeconds(90), TimeSpan(0, 1, 30));
    EXPECT_EQ(TimeSpan::FromMilliseconds(0.00005).Ticks(), 1);  // half a tick rounds away from zero
    EXPECT_EQ(TimeSpan::FromDays(1).Ticks(), TimeSpan::TicksPerDay);
    EXPECT_LT(TimeSpan::FromSeconds(-1), TimeSpan());
}

TEST(DateTime, CustomAndStandardPatterns) {
    const DateTime t(2026, 12, 22, 21, 58, 24, 70);
    struct Case {
        const char* pattern;
        const char* want;
    };
    // A pattern of one letter, such as F or s, names a standard format; longer ones are read
    // letter by letter. Quotes and the backslash keep letters literal, and the % itself is not
    // printed. 70 ms gives .070 with fff, while FFF drops the trailing zero and gives .07.
    const Case cases[] = {
        {"yyyy-MM-dd HH:mm", "2026-12-22 21:58"},
        {"yyyy-MM-dd HH:mm:ss", "2026-12-22 21:58:24"},
        {"F", "Tuesday, 22 December 2026 21:58:24"},
        {"D", "Tuesday, 22 December 2026"},
        {"T", "21:58:24"},
        {"s", "2026-12-22T21:58:24"},
        {"ddd d MMM yy, h:mm tt", "Tue 22 Dec 26, 9:58 PM"},
        {"HH:mm:ss.fff", "21:58:24.070"},
        {"ss.FFF", "24.07"},
        {"'yyyy' \\H %d", "yyyy H 22"},
    };
    for (const auto& c : cases) EXPECT_EQ(t.ToString(c.pattern), c.want) << c.pattern;

    const DateTime early(2026, 3, 5, 7, 8, 9);
    EXPECT_EQ(early.ToString("yyyy-MM-dd HH:mm"), "2026-03-05 07:08");
    EXPECT_EQ(early.ToString("F"), "Thursday, 05 March 2026 07:08:09");
    // With zero milliseconds FFF drops the decimal point as well.
    EXPECT_EQ(early.ToString("ss.FFF"), "09");
    EXPECT_EQ(DateTime(7, 1, 1).ToString("yyyy"), "0007");
}

TEST(DateTime, IsoRoundTrip) {
    const DateTime t(2026, 2, 28, 23, 59, 59, 999);
    EXPECT_EQ(t.ToIso(), "2026-02-28T23:59:59");  // milliseconds truncated
    EXPECT_EQ(DateTime::ParseIso("2026-02-28T23:59:59"), DateTime(2026, 2, 28, 23, 59, 59));
    EXPECT_EQ(DateTime::ParseIso("0001-01-01T00:00:00"), DateTime::MinValue());
    EXPECT_EQ(DateTime::ParseIso("2024-02-29T12:00:00").ToIso(), "2024-02-29T12:00:00");
}

TEST(DateTime, IsoRejectsWithAClearMessage) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // The right shape with an impossible value names the part and its value; a wrong shape quotes
    // the expected layout. The day limit depends on the year, as 29 February 2025 shows. "+026"
    // has the right length, so each place must be checked for a digit: an integer parser might
    // take the sign.
    const Case cases[] = {
        {"2026-02-30T00:00:00", "day 30"},
        {"2025-02-29T00:00:00", "day 29"},
        {"2026-04-31T10:00:00", "day 31"},
        {"2026-13-01T00:00:00", "month 13"},
        {"2026-00-10T00:00:00", "month 0"},
        {"0000-01-01T00:00:00", "year 0"},
        {"2026-01-01T24:00:00", "hour 24"},
        {"2026-01-01T23:60:00", "minute 60"},
        {"2026-01-01T23:59:60", "second 60"},
        {"2026-01-01 10:00:00", "YYYY-MM-DDTHH:MM:SS"},
        {"2026-1-01T10:00:00", "YYYY-MM-DDTHH:MM:SS"},
        {"2026-01-01T10:00:00Z", "YYYY-MM-DDTHH:MM:SS"},
        {"2026-01-01T10:00", "YYYY-MM-DDTHH:MM:SS"},
        {"+026-01-01T10:00:00", "YYYY-MM-DDTHH:MM:SS"},
        {"", "YYYY-MM-DDTHH:MM:SS"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DateTime::TryParseIso(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << ": " << error;
        // Both parsers must refuse the same text, one through its result and a message, the other
        // by throwing.
        EXPECT_THROW(DateTime::ParseIso(c.text), std::invalid_argument) << c.text;
    }
}
