#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

#include "platform/Clock.h"

using namespace idletree;

namespace {

// Puts the process clock back on the real one whatever a test did.
class ClockTest : public ::testing::Test {
protected:
    void TearDown() override { Clock::UseReal(); }
};

// Runs the test body in a given time zone and restores the machine's one after.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz) {
        if (const char* old = std::getenv("TZ")) old_ = old;
        setenv("TZ", tz, 1);
        tzset();
    }
    ~ScopedTimeZone() {
        if (old_) setenv("TZ", old_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> old_;
};

std::int64_t UnixMsNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

TEST_F(ClockTest, FakeTimestampsCountFromEightOClockOnNewYearsDay1970) {
    FakeClock& fake = Clock::UseFake(DateTime(1970, 1, 1, 8, 0, 0));
    EXPECT_EQ(Clock::Current().NowTimestampMs(), 0);
    fake.Set(DateTime(1970, 1, 2, 8, 0, 0));
    EXPECT_EQ(Clock::Current().NowTimestampMs(), 86'400'000);
    fake.Set(DateTime(1970, 1, 1, 7, 59, 59, 999).AddTicks(9'999));  // 0.1 µs before the origin
    EXPECT_EQ(Clock::Current().NowTimestampMs(), 0);                 // truncated toward zero
    fake.Set(DateTime(1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(Clock::Current().NowTimestampMs(), -28'800'000);

    EXPECT_EQ(Clock::FromTimestampMs(86'400'000), DateTime(1970, 1, 2, 8, 0, 0));
    EXPECT_EQ(Clock::ToTimestampMs(Clock::FromTimestampMs(1'766'411'904'123)), 1'766'411'904'123);
    EXPECT_EQ(Clock::FromTimestampMs(std::numeric_limits<std::int64_t>::max()), DateTime::MaxValue());
    EXPECT_EQ(Clock::FromTimestampMs(std::numeric_limits<std::int64_t>::min()), DateTime::MinValue());
}

TEST_F(ClockTest, FakeMovesOnlyWhenTold) {
    const DateTime start(2026, 12, 22, 21, 58, 24);
    FakeClock& fake = Clock::UseFake(start);
    ASSERT_EQ(Clock::CurrentFake(), &fake);
    EXPECT_TRUE(Clock::Current().IsFake());
    EXPECT_EQ(Clock::Current().Now(), start);
    EXPECT_EQ(Clock::Current().Now(), start);

    // Through the interface, as the frame driver calls it: sixty frames of 1/60 s are one second
    // exactly, with no rounding drift.
    for (int i = 0; i < 60; ++i) Clock::Current().Advance(1.0 / 60.0);
    EXPECT_EQ(Clock::Current().Now(), start.AddSeconds(1));

    // Frame time never runs backwards.
    fake.Advance(-5);
    fake.Advance(std::numeric_limits<double>::infinity());
    fake.Advance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(fake.Now(), start.AddSeconds(1));

    // The console's `clock add` may.
    fake.Add(-3600);
    EXPECT_EQ(fake.Now(), DateTime(2026, 12, 22, 20, 58, 25));
    fake.Add(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(fake.Now(), DateTime(2026, 12, 22, 20, 58, 25));

    fake.Set(DateTime(2027, 1, 1));
    fake.Advance(0.02);
    EXPECT_EQ(fake.NowTimestampMs(), Clock::ToTimestampMs(DateTime(2027, 1, 1)) + 20);

    fake.Set(DateTime::MaxValue().AddSeconds(-1));
    fake.Advance(1e30);
    EXPECT_EQ(fake.Now(), DateTime::MaxValue());
}

TEST_F(ClockTest, UseFakeAgainRestartsTheSameClock) {
    FakeClock& first = Clock::UseFake(DateTime(2026, 1, 1));
    first.Advance(10);
    FakeClock& second = Clock::UseFake(DateTime(2030, 6, 1));
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(Clock::Current().Now(), DateTime(2030, 6, 1));

    Clock::UseReal();
    EXPECT_FALSE(Clock::Current().IsFake());
    EXPECT_EQ(Clock::CurrentFake(), nullptr);
    // The real clock ignores frame time rather than jumping.
    Clock::Current().Advance(1e6);
    EXPECT_LT(Clock::Current().Now(), DateTime(2030, 6, 1).AddYears(1000));
}

TEST_F(ClockTest, RealClockReadsTheMachinesLocalTime) {
    Clock::UseReal();
    {
        // At UTC+8 the origin of timestamps is the Unix epoch, so the two scales agree.
        ScopedTimeZone zone("XST-8");
        const std::int64_t before = UnixMsNow();
        const std::int64_t ours = Clock::Current().NowTimestampMs();
        const std::int64_t after = UnixMsNow();
        EXPECT_GE(ours, before);
        EXPECT_LE(ours, after);
    }
    {
        ScopedTimeZone zone("UTC0");
        const std::int64_t ours = Clock::Current().NowTimestampMs();
        const std::int64_t unix = UnixMsNow();
        // Eight hours behind, up to the time between the two reads.
        EXPECT_NEAR(static_cast<double>(ours - unix), -28'800'000.0, 1000.0);
    }
}
