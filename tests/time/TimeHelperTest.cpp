/*
 * Checks how durations become text, how dates convert to timestamps and back, and how notification
 * times are worked out from the current clock. The conversions need no setup. The notification
 * test depends on shared state: it fixes the clock and captures the log first, then puts both
 * back.
 */
#include "time/TimeHelper.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace idletree {
namespace {

// The first text lets hours run past 24; the second splits off days and leaves out zero units
// except the seconds, so 3600 gives 01h00s.
struct DurationCase {
    int seconds;
    const char* hhmmss;
    const char* ddhhmmss;
};

TEST(TimeHelperTest, DurationTexts) {
    const DurationCase cases[] = {
        {0, "0:00:00", "00s"},
        {59, "0:00:59", "59s"},
        {61, "0:01:01", "01m01s"},
        {3600, "1:00:00", "01h00s"},
        {3725, "1:02:05", "01h02m05s"},
        {86399, "23:59:59", "23h59m59s"},
        {86400, "24:00:00", "1d00s"},
        {90061, "25:01:01", "1d01h01m01s"},
        {15 * 86400, "360:00:00", "15d00s"},
    };
    for (const DurationCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(TimeHelper::ToHHMMSS(c.seconds), c.hhmmss);
        EXPECT_EQ(TimeHelper::ToDDHHMMSS(c.seconds), c.ddhhmmss);
    }

    // The result is a reference that the next call overwrites, so a caller must copy values it
    // wants to keep.
    auto& parts = TimeHelper::ToDDHHMMSSByArray(90061);
    EXPECT_EQ(parts, (std::array<int, 4>{1, 1, 1, 1}));
    EXPECT_EQ(&TimeHelper::ToDDHHMMSSByArray(3725), &parts);  // one shared array
    EXPECT_EQ(parts, (std::array<int, 4>{0, 1, 2, 5}));
}

TEST(TimeHelperTest, MillisecondAndMinuteSecondTexts) {
    EXPECT_EQ(TimeHelper::MSecondToString(5), "0.005");
    EXPECT_EQ(TimeHelper::MSecondToString(59'999), "59.999");
    EXPECT_EQ(TimeHelper::MSecondToString(60'000), "1:00.000");
    // 125,043 ms is 2 minutes and 5,043 ms; seconds are padded only when minutes stand before
    // them.
    EXPECT_EQ(TimeHelper::MSecondToString(125'043), "2:05.043");

    EXPECT_EQ(TimeHelper::ToMMSS({}), "");
    EXPECT_EQ(TimeHelper::ToMMSS(std::vector<int>{5, 7}), "05:07");
    EXPECT_EQ(TimeHelper::ToMMSS(std::vector<int>{12, 34, 56}), "12:34");
    EXPECT_EQ(TimeHelper::ToMMSS(std::vector<int>{5}), "");  // nothing to read the seconds from
}

TEST(TimeHelperTest, TimestampsCountFromEightOClockOnNewYearsDay1970) {
    const DateTime day2(1970, 1, 2, 8, 0, 0);
    EXPECT_EQ(TimeHelper::ToTimestampLong(day2), 86'400'000);
    EXPECT_EQ(TimeHelper::ToTimestamp(day2), 86'400);
    EXPECT_EQ(TimeHelper::ToDateTime(std::int64_t{86'400'000}), day2);
    EXPECT_EQ(TimeHelper::ToDateTime(86'400), day2);  // an int is seconds

    // The long keeps whole milliseconds, so the extra ticks are lost; the int keeps whole seconds,
    // so the 123 ms go too.
    const DateTime t = DateTime(2026, 3, 15, 21, 58, 24, 123).AddTicks(9'999);
    EXPECT_EQ(TimeHelper::ToDateTime(TimeHelper::ToTimestampLong(t)), DateTime(2026, 3, 15, 21, 58, 24, 123));
    EXPECT_EQ(TimeHelper::ToDateTime(TimeHelper::ToTimestamp(t)), DateTime(2026, 3, 15, 21, 58, 24));
    // Midnight is eight hours before the zero point, hence negative; a date too late for the int
    // is clamped, not wrapped.
    EXPECT_EQ(TimeHelper::ToTimestampLong(DateTime(1970, 1, 1)), -28'800'000);
    EXPECT_EQ(TimeHelper::ToTimestamp(DateTime(9999, 1, 1)), INT32_MAX);  // beyond an int of seconds

    // The argument's type picks the unit: int is seconds, int64 is milliseconds.
    EXPECT_EQ(TimeHelper::ToDateTimeString(86'400), "Friday, 02 January 1970");
    EXPECT_EQ(TimeHelper::ToDateTimeString(std::int64_t{86'400'000}), "Friday, 02 January 1970");
    EXPECT_EQ(TimeHelper::ToLongTimeString(86'400), "Friday, 02 January 1970 08:00:00");
    EXPECT_EQ(TimeHelper::ToLongTimeString(std::int64_t{86'401'500}), "Friday, 02 January 1970 08:00:01");
}

TEST(TimeHelperTest, NotificationTimes) {
    Clock::UseFake(DateTime(2026, 3, 31, 22, 20, 30));
    Log::StartCapture();
    // These arguments are offsets from now: 22:20:30 plus a day and 2:30 is 00:50:30 two dates
    // later, and the seconds are cut off.
    EXPECT_EQ(TimeHelper::ToSDKNotificationData(1, 2, 30, 0), "2026-04-02 00:50");
    EXPECT_EQ(TimeHelper::ToSDKNotificationData(-1, -1, -1, 45), "2026-03-31 22:21");  // negatives left out
    EXPECT_EQ(TimeHelper::ToSDKNotificationData(0.5f, 0, 0, 0), "2026-04-01 10:20");
    // Here only the days are an offset; the rest is a time of day. Negative days count as today,
    // even if that time has passed.
    EXPECT_EQ(TimeHelper::ToSDKNotificationFixedData(1, 9, 5, 0), "2026-04-01 09:05");
    EXPECT_EQ(TimeHelper::ToSDKNotificationFixedData(-3, 9, 5, 59), "2026-03-31 09:05");
    EXPECT_TRUE(Log::Captured().empty());
    // Hour 24 is refused with an empty text and one warning, not rolled into the next day.
    EXPECT_EQ(TimeHelper::ToSDKNotificationFixedData(0, 24, 0, 0), "");
    ASSERT_EQ(Log::Captured().size(), 1u);
    EXPECT_EQ(Log::Captured()[0].level, LogLevel::Warning);
    Log::StopCapture();
    Clock::UseReal();
}

}  // namespace
}  // namespace idletree
